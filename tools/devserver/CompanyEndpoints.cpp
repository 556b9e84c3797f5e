/*
 * Answers the company invitation routes: it lists an account's pending invitations, accepts one of
 * them and, where test routes are on, makes a company with its invitations. `shared.authenticated`
 * wraps each handler, which then gets the signed-in user, checks its input and turns what the
 * database returns into JSON or a coded refusal. An invitation starts as "pending" with an expiry,
 * is found by the caller's e-mail address, and carries the accepting user and request id once
 * accepted. Later calls rely on those stored fields, as the handlers keep no state between
 * requests.
 */
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/support/text/EmailAddress.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/StoredCompany.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

// The Yondel company invitations: listed to, and accepted only by, the invited address.
// The directory itself is not this server's: companies and their invitations exist only
// when a test makes them.
class CompanyEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // Both the listing and the test route answer in this form. The status, the accepting user and
    // the request id are left out.
    static Json invitationJSON(const StoredCompanyInvitation& invitation) {
        return {{"id", invitation.id},
                {"company_id", invitation.companyID},
                {"company_name", invitation.companyName},
                {"invited_email", invitation.invitedEmail},
                {"expires_at", timestamp(invitation.expiresAt)},
                {"created_at", timestamp(invitation.createdAt)}};
    }

    void pendingInvitations(const StoredUser& user, const Request&, Response& response) {
        // Starts as an array so that a caller without invitations gets [] and not null.
        Json invitations = Json::array();
        for (const auto& invitation : db.pendingCompanyInvitationsFor(user.email, shared.now())) {
            invitations.push_back(invitationJSON(invitation));
        }
        answer(response, {{"invitations", invitations}});
    }

    // Accepted by its request id: the same request again answers "replayed" instead of
    // failing, so a retried acceptance is safe; anyone else's is not found.
    void accept(const StoredUser& user, const Request& request, Response& response) {
        // The order follows the two id patterns in the route. An id that does not parse is not
        // refused here: it ends in the same 404 as an unknown invitation.
        const auto companyID = recordID(request.matches[1]);
        const auto invitationID = recordID(request.matches[2]);
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        const auto requestText = stringField(*body, "request_id");
        const auto requestID = requestText ? recordID(*requestText) : std::nullopt;
        if (!requestID) return fail(response, 422, "The acceptance needs a request_id.", "COMMAND_INVALID");
        const auto invitation = invitationID ? db.companyInvitation(*invitationID) : std::nullopt;
        // An unknown id, another company's path and another person's address share one refusal, so
        // the answer does not tell a stranger that the invitation exists. The addresses must match
        // exactly.
        const bool addressed = invitation && companyID && invitation->companyID == *companyID &&
                               invitation->invitedEmail == user.email;
        if (!addressed) return fail(response, 404, "The invitation was not found.", "INVITATION_NOT_FOUND");
        // Comes before the status and expiry check, which would refuse a retry because the
        // invitation is no longer pending. A retry after the expiry still answers "replayed"; the
        // same user with a different request id gets the 404 below.
        if (invitation->status == "accepted" && invitation->acceptedUserID == user.id &&
            invitation->requestID == *requestID) {
            return answer(response, {{"company_id", invitation->companyID}, {"replayed", true}});
        }
        // The expiry moment itself is already too late: with expiresAt 1000, a request at 999
        // passes and one at 1000 does not.
        if (invitation->status != "pending" || invitation->expiresAt <= shared.now()) {
            return fail(response, 404, "The invitation was not found.", "INVITATION_NOT_FOUND");
        }
        // The status was read earlier, so the write can still fail here. The HTTP status then
        // differs from the 404 above, but the code is the same.
        if (!db.acceptCompanyInvitation(invitation->id, user.id, *requestID, shared.now())) {
            return fail(response, 409, "The invitation was already answered.", "INVITATION_NOT_FOUND");
        }
        answer(response, {{"company_id", invitation->companyID}, {"replayed", false}});
    }

    // For tests only: makes a company the caller manages, with one pending invitation per
    // address given ("invited_emails"). Answers the company and its invitations.
    void createCompany(const StoredUser& user, const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        // Checked before the name is read, so control characters get their own code.
        if (nameHasControl(*body, "name")) return fail(response, 422, controlInNameSentence, "INVALID_NAME");
        const auto name = nameField(*body, "name");
        if (!name) return fail(response, 422, "A company needs a name.", "COMMAND_INVALID");
        const StoredCompany company{newID(), *name, user.id, shared.now()};
        std::vector<StoredCompanyInvitation> invitations;
        // Without the key the list is empty and the company is made with no invitations; a null or
        // any other non-list is refused.
        const Json addresses = body->value("invited_emails", Json::array());
        if (!addresses.is_array()) return fail(response, 422, "invited_emails must be a list.", "COMMAND_INVALID");
        for (const auto& address : addresses) {
            if (!address.is_string()) return fail(response, 422, "invited_emails must be a list.", "COMMAND_INVALID");
            // Stored in normalized form because `accept` compares the text exactly. Nothing is
            // saved until the loop ends, so one bad address refuses the whole request. A repeated
            // address gets a second invitation.
            const std::string email = EmailAddress::normalized(address.get<std::string>());
            if (!validEmail(email)) return fail(response, 422, "Enter a valid e-mail address.", "COMMAND_INVALID");
            invitations.push_back(StoredCompanyInvitation{newID(), company.id, company.name, email, "pending",
                                                          shared.now() + inviteLifetimeSeconds, shared.now(),
                                                          std::nullopt, std::nullopt});
        }
        if (!db.createCompany(company, invitations)) {
            return fail(response, 500, "The company could not be saved.", std::nullopt);
        }
        Json made = Json::array();
        for (const auto& invitation : invitations) made.push_back(invitationJSON(invitation));
        answer(response, {{"company_id", company.id}, {"invitations", made}});
    }
};

}  // namespace

void installCompanyEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<CompanyEndpoints>(shared);
    // Captures locals by reference, so it must not be kept beyond this function.
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    server.Get("/api/v1/yondel/invitations/pending", on(&CompanyEndpoints::pendingInvitations));
    server.Post("/api/v1/yondel/invitations/" + uuidPattern + "/" + uuidPattern + "/accept",
                on(&CompanyEndpoints::accept));
    // Without test routes the path is not registered at all.
    if (shared.context.testRoutes) server.Post("/test/yondel/companies", on(&CompanyEndpoints::createCompany));
}

}  // namespace dovede::devserver

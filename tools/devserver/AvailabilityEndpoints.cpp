/*
 * Serves HTTP routes through which a signed-in user lists, creates, replaces and deletes their own
 * periods away, plus a route that gathers the periods of a workspace's members. Each period is a
 * JSON document in the "availability" collection, stored under its own id with the user as owner.
 * Create and replace share one body check, and replace and delete share one ownership lookup.
 * Those helpers write the error reply themselves and return nothing, so a handler that gets
 * nothing back must return without answering again.
 */
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "devserver/ApiReply.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

// Each account's declared time away, kept as its own documents, and a workspace's view of
// its members' declarations.
class AvailabilityEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // The longest period, in days from the first day away to the first full day back.
    static constexpr int longestSpanDays = 366;

    // Whether the text names a real day as "yyyy-MM-dd"; its days since 1970-01-01 go to `days`.
    static bool readDay(const std::optional<std::string>& text, std::int64_t& days) {
        // Fixing the length and both dashes first keeps the indexing and substr calls below in
        // range. On any false return `days` keeps its old value.
        if (!text || text->size() != 10 || (*text)[4] != '-' || (*text)[7] != '-') return false;
        // std::stoi would accept a sign or leading space, as in "+1", and throws on text without
        // digits, so each remaining position has to be a digit before the conversions.
        for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
            if ((*text)[i] < '0' || (*text)[i] > '9') return false;
        }
        const std::chrono::year_month_day date{
            std::chrono::year(std::stoi(text->substr(0, 4))),
            std::chrono::month(static_cast<unsigned>(std::stoi(text->substr(5, 2)))),
            std::chrono::day(static_cast<unsigned>(std::stoi(text->substr(8, 2))))};
        // The digits may still name no real day: "2023-02-29" gets this far and is refused here,
        // while "2024-02-29" passes.
        if (!date.ok()) return false;
        days = std::chrono::sys_days(date).time_since_epoch().count();
        return true;
    }

    // The declaration in the body, or nothing with the 422 set.
    std::optional<Json> declarationBody(const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return std::nullopt;
        static const std::unordered_set<std::string> kinds = {"holiday", "conference", "work_travel", "unavailable"};
        auto kind = stringField(*body, "kind");
        auto availability = stringField(*body, "availability");
        auto startsOn = stringField(*body, "starts_on");
        auto endsOn = stringField(*body, "ends_on");
        std::int64_t first = 0;
        std::int64_t last = 0;
        // The order matters: `last < first` is reached only once both readDay calls have filled
        // the numbers. Equal days pass, giving an absence of one day.
        if (!kind || !kinds.contains(*kind) || !availability ||
            (*availability != "unavailable" && *availability != "limited") || !readDay(startsOn, first) ||
            !readDay(endsOn, last) || last < first) {
            fail(response, 422, "A declaration needs a kind, an availability and a valid range of days.",
                 "COMMAND_INVALID");
            return std::nullopt;
        }
        // Both end days count, hence the + 1: 2025-01-01 to 2026-01-01 is 365 + 1 = 366 and
        // passes, and one day longer is refused.
        if (last - first + 1 > longestSpanDays) {
            fail(response, 422, "An absence can be at most 366 days.", "COMMAND_INVALID");
            return std::nullopt;
        }
        // Built afresh from the four checked fields, so an "id" or "user_id" sent in the body
        // never reaches the stored document.
        return Json{{"kind", *kind}, {"availability", *availability}, {"starts_on", *startsOn}, {"ends_on", *endsOn}};
    }

    std::vector<Json> declarationsOf(const std::string& userID) {
        std::vector<Json> out;
        for (const auto& text : db.documentsOwnedBy("availability", userID)) out.push_back(Json::parse(text));
        return out;
    }

    void listAvailability(const StoredUser& user, const Request&, Response& response) {
        answer(response, declarationsOf(user.id));
    }

    // Both timestamps come from one clock reading, so they are equal until the first update. The
    // owner is given to putDocument and also written as "user_id": listing goes by the former,
    // ownDeclaration checks the latter, so the two must agree.
    void declareAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto declaration = declarationBody(request, response);
        if (!declaration) return;
        (*declaration)["id"] = newID();
        (*declaration)["user_id"] = user.id;
        (*declaration)["created_at"] = (*declaration)["updated_at"] = timestamp(shared.now());
        if (!db.putDocument("availability", (*declaration)["id"], user.id, declaration->dump())) {
            return fail(response, 500, "The declaration could not be saved.", std::nullopt);
        }
        answer(response, *declaration);
    }

    // The user's own declaration named by the path; another's is as missing as none.
    std::optional<Json> ownDeclaration(const StoredUser& user, const std::string& idText, Response& response) {
        auto id = recordID(idText);
        auto stored = id ? db.document("availability", *id) : std::nullopt;
        // Parsing without exceptions turns malformed text into a discarded value. That, a bad id
        // and a missing document all fail is_object() and end in the same 404.
        Json found = stored ? Json::parse(*stored, nullptr, false) : Json();
        if (!found.is_object() || found.value("user_id", "") != user.id) {
            fail(response, 404, "The declaration was not found.", "DECLARATION_NOT_FOUND");
            return std::nullopt;
        }
        return found;
    }

    // Ownership is settled before the body is read, so a foreign id gets 404 even when the body is
    // invalid too. The body replaces the declaration whole: all four fields are required, not just
    // the changed ones.
    void updateAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto existing = ownDeclaration(user, request.matches[1], response);
        if (!existing) return;
        auto declaration = declarationBody(request, response);
        if (!declaration) return;
        // Carries the id and creation time over from the stored document, since declarationBody
        // returns neither; only "updated_at" is new.
        declaration->update({{"id", (*existing)["id"]},
                             {"user_id", user.id},
                             {"created_at", (*existing)["created_at"]},
                             {"updated_at", timestamp(shared.now())}});
        if (!db.putDocument("availability", (*declaration)["id"], user.id, declaration->dump())) {
            return fail(response, 500, "The declaration could not be saved.", std::nullopt);
        }
        answer(response, *declaration);
    }

    void deleteAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto existing = ownDeclaration(user, request.matches[1], response);
        if (!existing) return;
        db.deleteDocument("availability", (*existing)["id"]);
        answer(response, Json::object());
    }

    void workspaceAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.access(request.matches[1], user, response);
        if (!granted) return;
        Json out = Json::array();
        for (const auto& member : db.members(granted->workspace.id)) {
            const Json person = shared.memberJSON(member);
            // Each declaration is a copy, so the fields added and erased below change the reply
            // and not the stored document.
            for (auto declaration : declarationsOf(member.userID)) {
                declaration["person_id"] = member.personID;
                declaration["email"] = person["email"];
                // `person` is const, and reading an absent key from a const Json is undefined, so
                // the optional name is tested first. "email" is read untested and must be present
                // in what memberJSON returns.
                if (person.contains("display_name")) declaration["display_name"] = person["display_name"];
                declaration.erase("created_at");
                declaration.erase("updated_at");
                out.push_back(declaration);
            }
        }
        answer(response, out);
    }
};

}  // namespace

void installAvailabilityEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<AvailabilityEndpoints>(shared);
    // One shared instance stands behind all the routes, so any state added to the class would be
    // shared between requests.
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    server.Get("/api/v1/availability/me", on(&AvailabilityEndpoints::listAvailability));
    server.Post("/api/v1/availability/me", on(&AvailabilityEndpoints::declareAvailability));
    // The handler takes the id from matches[1], so the first capture group of the whole route must
    // be the id. The workspace route relies on the same for its workspace id.
    server.Put("/api/v1/availability/me/" + uuidPattern, on(&AvailabilityEndpoints::updateAvailability));
    server.Delete("/api/v1/availability/me/" + uuidPattern, on(&AvailabilityEndpoints::deleteAvailability));
    server.Get(workspacePattern + "/availability", on(&AvailabilityEndpoints::workspaceAvailability));
}

}  // namespace dovede::devserver

/*
 * Turns each time-away operation into one HTTP request and hands it to the shared request object,
 * which sends it and decodes the reply into the type named at the call. The person's own periods
 * live under a "me" path with no user id in it, while a workspace's periods hang off that
 * workspace's path. No state is kept between calls beyond the shared request object, so the
 * methods need no order among themselves.
 */
#include "core/services/workspaceapi/TimeAwayClient.hpp"

#include "core/models/timeaway/AvailabilityDeclarationRequestJson.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclarationJson.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntryJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"

namespace dovede {
namespace {

using SharedWorkspaceJSONExchange::encodeBody;
using SharedWorkspaceJSONExchange::noBody;
using SharedWorkspaceRequestBuilding::pathID;
using SharedWorkspaceRequestBuilding::workspacePath;

// Path of one of the signed-in person's own declarations: the "me" collection, a slash, then the
// id as `pathID` writes it. Changing and removing both build it here, so they address the same
// resource.
std::string ownAvailabilityPath(const UUID& declarationID) {
    return "/api/v1/availability/me/" + pathID(declarationID);
}

}  // namespace

TimeAwayClient::TimeAwayClient(std::shared_ptr<SharedWorkspaceRequests> requests) : requests_(std::move(requests)) {}

TimeAwayClient::Result<std::vector<PersonAvailabilityDeclaration>> TimeAwayClient::listMyAvailability(
    std::string accessToken) {
    return requests_->send<std::vector<PersonAvailabilityDeclaration>>("/api/v1/availability/me", "GET", noBody(),
                                                                       std::move(accessToken));
}

TimeAwayClient::Result<PersonAvailabilityDeclaration> TimeAwayClient::declareAvailability(
    AvailabilityDeclarationRequest request, std::string accessToken) {
    // Posts to the same path the listing reads; the method alone separates the two. The reply is
    // decoded as the stored declaration.
    return requests_->send<PersonAvailabilityDeclaration>("/api/v1/availability/me", "POST", encodeBody(request),
                                                          std::move(accessToken));
}

TimeAwayClient::Result<PersonAvailabilityDeclaration> TimeAwayClient::changeAvailability(
    UUID declarationID, AvailabilityDeclarationRequest request, std::string accessToken) {
    // The id travels only in the path and the body has the same form as for a new declaration, so
    // the whole request is sent again, not just the changed parts.
    return requests_->send<PersonAvailabilityDeclaration>(ownAvailabilityPath(declarationID), "PUT",
                                                          encodeBody(request), std::move(accessToken));
}

TimeAwayClient::Result<void> TimeAwayClient::removeAvailability(UUID declarationID, std::string accessToken) {
    // `send<void>` leaves the caller with success or an error and no value to read.
    return requests_->send<void>(ownAvailabilityPath(declarationID), "DELETE", noBody(), std::move(accessToken));
}

TimeAwayClient::Result<std::vector<WorkspaceAvailabilityEntry>> TimeAwayClient::listWorkspaceAvailability(
    UUID workspaceID, std::string accessToken) {
    return requests_->send<std::vector<WorkspaceAvailabilityEntry>>(workspacePath(workspaceID) + "/availability",
                                                                    "GET", noBody(), std::move(accessToken));
}

}  // namespace dovede

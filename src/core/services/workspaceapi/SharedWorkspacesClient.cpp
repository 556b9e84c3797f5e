/*
 * Maps each workspace, project and event log operation to one HTTP exchange with the workspace
 * server. An operation picks the path, the method, the body and the type to decode, then hands
 * them to `send` of the shared requests object, which builds, sends and reads the answer. The
 * client keeps nothing from one call to the next, so the caller passes the access token, and for
 * events the sequence number, every time. Errors come back in the result of `send` and are not
 * handled here.
 */
#include "core/services/workspaceapi/SharedWorkspacesClient.hpp"

#include "core/models/sharing/SharedWorkspaceJson.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"
#include "core/services/workspaceapi/records/ShareLocalProjectRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedCommandAppendRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedCommandAppendResponseJson.hpp"
#include "core/services/workspaceapi/records/TransferOwnershipRequestJson.hpp"
#include "core/services/workspaceapi/records/WorkspaceCreateRequestJson.hpp"

namespace dovede {
namespace {

using SharedWorkspaceJSONExchange::encodeBody;
using SharedWorkspaceJSONExchange::noBody;
using SharedWorkspaceRequestBuilding::projectPath;
using SharedWorkspaceRequestBuilding::workspacePath;

}  // namespace

SharedWorkspacesClient::SharedWorkspacesClient(std::shared_ptr<SharedWorkspaceRequests> requests)
    : requests_(std::move(requests)) {}

SharedWorkspacesClient::Result<std::vector<SharedWorkspace>> SharedWorkspacesClient::listWorkspaces(
    std::string accessToken) {
    return requests_->send<std::vector<SharedWorkspace>>("/api/v1/workspaces", "GET", noBody(),
                                                         std::move(accessToken));
}

// The request is encoded before `send` is entered, and `send` takes its arguments by value, so the
// pending task does not refer to this function's parameters.
SharedWorkspacesClient::Result<SharedWorkspace> SharedWorkspacesClient::createWorkspace(WorkspaceCreateRequest request,
                                                                                      std::string accessToken) {
    return requests_->send<SharedWorkspace>("/api/v1/workspaces", "POST", encodeBody(request),
                                            std::move(accessToken));
}

SharedWorkspacesClient::Result<SharedWorkspace> SharedWorkspacesClient::shareLocalProject(
    ShareLocalProjectRequest request, std::string accessToken) {
    return requests_->send<SharedWorkspace>("/api/v1/workspaces/share-local-project", "POST", encodeBody(request),
                                            std::move(accessToken));
}

SharedWorkspacesClient::Result<std::vector<SharedWorkspaceEventEnvelope>> SharedWorkspacesClient::listEvents(
    UUID workspaceID, UUID projectID, std::int64_t afterSequence, std::string accessToken) {
    // The contract header again: the request carries it once, with the standard value.
    SharedWorkspaceRequests::Headers headers{{std::string(SharedWorkspaceRequestBuilding::eventContractHeader),
                                              std::string(SharedWorkspaceRequestBuilding::eventContractVersion)}};
    // With `afterSequence` 42 the path ends in "/events?after_sequence=42". The identifiers are
    // UUIDs, whose text has only hexadecimal digits and "-", so they need no escaping.
    return requests_->send<std::vector<SharedWorkspaceEventEnvelope>>(
        projectPath(workspaceID, projectID) + "/events?after_sequence=" + std::to_string(afterSequence), "GET",
        noBody(), std::move(accessToken), std::move(headers));
}

// Posts to the same "/events" path that `listEvents` reads. An absent `basis` is passed on as
// absent, and the encoder of the request record decides how that is written.
SharedWorkspacesClient::Result<SharedCommandAppendResponse> SharedWorkspacesClient::appendCommand(
    UUID workspaceID, UUID projectID, std::int64_t baseSequence, WorkspaceCommand command,
    std::optional<DecisionBasis> basis, ProjectBoardMode boardMode, std::string accessToken) {
    // The contract in the body is derived from the board mode, so the caller must give the mode of
    // the board the command was made for. It is separate from the contract header, which `build`
    // sets to the same value for every request.
    const SharedCommandAppendRequest body{baseSequence, std::move(command), producerContract(boardMode), std::move(basis)};
    return requests_->send<SharedCommandAppendResponse>(projectPath(workspaceID, projectID) + "/events", "POST",
                                                        encodeBody(body), std::move(accessToken));
}

// Decodes nothing, so any 2xx answer counts as success, whatever its body.
SharedWorkspacesClient::Result<void> SharedWorkspacesClient::deleteWorkspace(UUID workspaceID,
                                                                             std::string accessToken) {
    return requests_->send<void>(workspacePath(workspaceID), "DELETE", noBody(), std::move(accessToken));
}

// Unlike the delete, this decodes the answer: a 2xx reply must hold a workspace. The POST has no
// body and so gets no content type.
SharedWorkspacesClient::Result<SharedWorkspace> SharedWorkspacesClient::restoreWorkspace(UUID workspaceID,
                                                                                       std::string accessToken) {
    return requests_->send<SharedWorkspace>(workspacePath(workspaceID) + "/restore", "POST", noBody(),
                                            std::move(accessToken));
}

// The path ends in "me" and names no user, so within this request only the access token tells who
// leaves.
SharedWorkspacesClient::Result<void> SharedWorkspacesClient::leaveWorkspace(UUID workspaceID,
                                                                            std::string accessToken) {
    return requests_->send<void>(workspacePath(workspaceID) + "/members/me", "DELETE", noBody(),
                                 std::move(accessToken));
}

// `leave` travels in the same body as the new owner, so handing over and leaving are asked for in
// one request, with no second call to `leaveWorkspace`.
SharedWorkspacesClient::Result<void> SharedWorkspacesClient::transferOwnership(UUID workspaceID, UUID newOwnerUserID,
                                                                               bool leave, std::string accessToken) {
    const TransferOwnershipRequest body{newOwnerUserID, leave};
    return requests_->send<void>(workspacePath(workspaceID) + "/transfer-ownership", "POST", encodeBody(body),
                                 std::move(accessToken));
}

}  // namespace dovede

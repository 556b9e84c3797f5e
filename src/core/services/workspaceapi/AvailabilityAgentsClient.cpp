/*
 * Serves three areas through one shared requests object: people's time away, agent reporting with
 * agent tasks, and a project's momentum. Time away, reporting and momentum each make a single
 * typed `send` call and return its task, so their failures come straight from there. Agent task
 * operations instead run through `sendAgent`, which keeps the server's status and error code when
 * it refuses. The client stores nothing between calls, and each operation receives its access
 * token from the caller.
 */
#include "core/services/workspaceapi/AvailabilityAgentsClient.hpp"

#include "core/models/agents/tasks/AgentReopenRequestJson.hpp"
#include "core/models/agents/tasks/AgentStopRequestJson.hpp"
#include "core/models/agents/tasks/AgentTaskRevisionJson.hpp"
#include "core/models/timeaway/AvailabilityDeclarationRequestJson.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclarationJson.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntryJson.hpp"
#include "core/models/connections/AgentEnablementJson.hpp"
#include "core/models/connections/AgentEnablementResultJson.hpp"
#include "core/models/momentum/server/DovedeMomentumFacadeResponseJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"

namespace dovede {
namespace {

using SharedWorkspaceJSONExchange::encodeBody;
using SharedWorkspaceJSONExchange::noBody;
using SharedWorkspaceRequestBuilding::identifierSegment;
using SharedWorkspaceRequestBuilding::pathID;
using SharedWorkspaceRequestBuilding::projectPath;
using SharedWorkspaceRequestBuilding::workspacePath;

// Changing and removing a declaration share this path and differ by method; listing and declaring
// use the same path without the identifier.
std::string ownAvailabilityPath(const UUID& declarationID) {
    return "/api/v1/availability/me/" + pathID(declarationID);
}

}  // namespace

// The pointer is moved in, which saves a reference count change; the requests object stays alive
// while this client holds it.
AvailabilityAgentsClient::AvailabilityAgentsClient(std::shared_ptr<SharedWorkspaceRequests> requests)
    : requests_(std::move(requests)) {}

// --- Time away

AvailabilityAgentsClient::Result<std::vector<PersonAvailabilityDeclaration>>
AvailabilityAgentsClient::listMyAvailability(std::string accessToken) {
    // The path says "me" and carries no person's identifier, so the access token is the only thing
    // in this call that can tell whose declarations are meant.
    return requests_->send<std::vector<PersonAvailabilityDeclaration>>("/api/v1/availability/me", "GET", noBody(),
                                                                       std::move(accessToken));
}

AvailabilityAgentsClient::Result<PersonAvailabilityDeclaration> AvailabilityAgentsClient::declareAvailability(
    AvailabilityDeclarationRequest request, std::string accessToken) {
    // A new declaration has no identifier to send; the answer is decoded as the resulting
    // declaration.
    return requests_->send<PersonAvailabilityDeclaration>("/api/v1/availability/me", "POST", encodeBody(request),
                                                          std::move(accessToken));
}

AvailabilityAgentsClient::Result<PersonAvailabilityDeclaration> AvailabilityAgentsClient::changeAvailability(
    UUID declarationID, AvailabilityDeclarationRequest request, std::string accessToken) {
    // The PUT body is the same request type as for declaring, so a change sends a full request,
    // not a list of differences.
    return requests_->send<PersonAvailabilityDeclaration>(ownAvailabilityPath(declarationID), "PUT",
                                                          encodeBody(request), std::move(accessToken));
}

AvailabilityAgentsClient::Result<void> AvailabilityAgentsClient::removeAvailability(UUID declarationID,
                                                                                    std::string accessToken) {
    // Only success or failure comes back, so a caller holding a list of declarations must update
    // it itself.
    return requests_->send<void>(ownAvailabilityPath(declarationID), "DELETE", noBody(), std::move(accessToken));
}

AvailabilityAgentsClient::Result<std::vector<WorkspaceAvailabilityEntry>>
AvailabilityAgentsClient::listWorkspaceAvailability(UUID workspaceID, std::string accessToken) {
    // This read is tied to a workspace by its path and yields a different entry type from the
    // user's own declarations.
    return requests_->send<std::vector<WorkspaceAvailabilityEntry>>(workspacePath(workspaceID) + "/availability",
                                                                    "GET", noBody(), std::move(accessToken));
}

// --- Agent reporting of a project

AvailabilityAgentsClient::Result<AgentEnablement> AvailabilityAgentsClient::agentEnablement(UUID workspaceID,
                                                                                           UUID projectID,
                                                                                           std::string accessToken) {
    // Reading the state has no effect on it here: turning reporting on is the separate POST below.
    return requests_->send<AgentEnablement>(projectPath(workspaceID, projectID) + "/agent-enablement", "GET",
                                            noBody(), std::move(accessToken));
}

AvailabilityAgentsClient::Result<AgentEnablementResult> AvailabilityAgentsClient::enableAgentReporting(
    UUID workspaceID, UUID projectID, std::string accessToken) {
    // The project in the path and the method say everything, so no body goes with the POST. The
    // answer has its own type, not the `AgentEnablement` of the read.
    return requests_->send<AgentEnablementResult>(projectPath(workspaceID, projectID) + "/agent-enablement", "POST",
                                                  noBody(), std::move(accessToken));
}

// --- Agent task operations

AvailabilityAgentsClient::AgentResult<std::string> AvailabilityAgentsClient::sendAgent(
    std::string path, std::string method, std::optional<std::string> jsonBody, std::string accessToken) {
    // Everything the coroutine needs from its caller is held by value in its frame and so survives
    // the wait below. `requests_` is read through `this`, which the frame does not keep alive.
    auto request = requests_->build(path, method, std::move(jsonBody), accessToken);
    // Build errors are wrapped in `AgentOperationError`, so this step, the transfer and a refusal
    // all reach the caller as one error type.
    if (!request) co_return std::unexpected(AgentOperationError{std::move(request.error())});
    // The built request is moved out, so it must not be used again after this line.
    auto response = co_await requests_->transfer(std::move(*request));
    // This branch covers a transfer that brought no response, so there is no status to report,
    // only the translated failure.
    if (!response) {
        co_return std::unexpected(
            AgentOperationError{SharedWorkspaceReplyClassification::transferFailure(response.error())});
    }
    // A response with an error status is not a transfer failure. A 403, for example, gives a
    // refusal with 403 and the code read from the body, untranslated, so callers can act on the
    // exact reason.
    if (!SharedWorkspaceJSONExchange::isSuccess(response->statusCode)) {
        co_return std::unexpected(AgentOperationError{AgentOperationRefusal{
            response->statusCode, SharedWorkspaceReplyClassification::agentErrorCode(response->body)}});
    }
    // The body is returned undecoded: reading a revision parses it, and posting an operation
    // ignores it.
    co_return std::move(response->body);
}

AvailabilityAgentsClient::AgentResult<AgentTaskRevision> AvailabilityAgentsClient::readAgentTaskRevision(
    UUID workspaceID, UUID projectID, std::string taskID, std::string accessToken) {
    // `taskID` is a string and may not form a path segment. The check must come before `*segment`
    // is used below, since reading an empty optional is undefined.
    const auto segment = identifierSegment(taskID);
    if (!segment) co_return std::unexpected(AgentOperationError{SharedWorkspaceAPIError::invalidBaseURL()});
    auto body = co_await sendAgent(projectPath(workspaceID, projectID) + "/agent-tasks/" + *segment, "GET",
                                   noBody(), std::move(accessToken));
    // Refusals and transfer failures pass through as they are, so the status and code survive to
    // the caller.
    if (!body) co_return std::unexpected(std::move(body.error()));
    // Dates are decoded in the lenient mode, chosen here explicitly because this path does its own
    // decoding instead of leaving it to `send`.
    auto revision = json::decodeText<AgentTaskRevision>(*body, json::DateDecoding::lenient);
    // Reached after a success status, so this error means that the server answered but its text
    // was not a readable revision.
    if (!revision) co_return std::unexpected(AgentOperationError{SharedWorkspaceAPIError::invalidResponse()});
    co_return std::move(*revision);
}

AvailabilityAgentsClient::AgentResult<void> AvailabilityAgentsClient::postAgentOperation(std::string jsonBody,
                                                                                         UUID workspaceID,
                                                                                         UUID projectID,
                                                                                         std::string accessToken) {
    // The body arrives already encoded, which lets one method serve both stop and reopen without
    // knowing their request types.
    auto body = co_await sendAgent(projectPath(workspaceID, projectID) + "/agent-operations", "POST",
                                   std::move(jsonBody), std::move(accessToken));
    if (!body) co_return std::unexpected(std::move(body.error()));
    // An empty `expected` is the success value; whatever the server wrote in its answer is
    // dropped.
    co_return std::expected<void, AgentOperationError>{};
}

AvailabilityAgentsClient::AgentResult<void> AvailabilityAgentsClient::sendAgentStop(AgentStopRequest request,
                                                                                    UUID workspaceID,
                                                                                    UUID projectID,
                                                                                    std::string accessToken) {
    // The request is encoded before `postAgentOperation` is entered, so only its text is passed on
    // and `request` may end with this call.
    return postAgentOperation(encodeBody(request), std::move(workspaceID), std::move(projectID),
                              std::move(accessToken));
}

AvailabilityAgentsClient::AgentResult<void> AvailabilityAgentsClient::sendAgentReopen(AgentReopenRequest request,
                                                                                      UUID workspaceID,
                                                                                      UUID projectID,
                                                                                      std::string accessToken) {
    // Takes the same route as a stop; only the type of the encoded request differs.
    return postAgentOperation(encodeBody(request), std::move(workspaceID), std::move(projectID),
                              std::move(accessToken));
}

// --- World-model momentum

AvailabilityAgentsClient::Result<DovedeMomentumFacadeResponse> AvailabilityAgentsClient::worldModelMomentum(
    UUID workspaceID, UUID projectID, std::optional<Instant> asOf, std::string accessToken) {
    // `asOf` goes to the path builder as an optional, so a missing time is passed on as missing
    // and is not replaced by the current time here.
    return requests_->send<DovedeMomentumFacadeResponse>(
        SharedWorkspaceRequestBuilding::worldModelMomentumPath(workspaceID, projectID, asOf), "GET", noBody(),
        std::move(accessToken));
}

}  // namespace dovede

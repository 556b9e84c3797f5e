/*
 * Sends a project's agent reporting calls and its agent task operations, along two paths with
 * different errors. The reporting calls go through the typed `send` of the shared requests. The
 * task operations go through `sendAgent`, which builds and transfers the request itself so that a
 * refusal keeps the server's status and code. Reading a revision then decodes the body, while stop
 * and reopen meet in `postAgentOperation`, which drops it.
 */
#include "core/services/workspaceapi/AgentTasksClient.hpp"

#include "core/models/agents/tasks/AgentReopenRequestJson.hpp"
#include "core/models/agents/tasks/AgentStopRequestJson.hpp"
#include "core/models/agents/tasks/AgentTaskRevisionJson.hpp"
#include "core/models/connections/AgentEnablementJson.hpp"
#include "core/models/connections/AgentEnablementResultJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"

namespace dovede {
namespace {

using SharedWorkspaceJSONExchange::encodeBody;
using SharedWorkspaceJSONExchange::noBody;
using SharedWorkspaceRequestBuilding::identifierSegment;
using SharedWorkspaceRequestBuilding::projectPath;

}  // namespace

AgentTasksClient::AgentTasksClient(std::shared_ptr<SharedWorkspaceRequests> requests)
    : requests_(std::move(requests)) {}

// --- Agent reporting of a project

AgentTasksClient::Result<AgentEnablement> AgentTasksClient::agentEnablement(UUID workspaceID, UUID projectID,
                                                                            std::string accessToken) {
    return requests_->send<AgentEnablement>(projectPath(workspaceID, projectID) + "/agent-enablement", "GET",
                                            noBody(), std::move(accessToken));
}

AgentTasksClient::Result<AgentEnablementResult> AgentTasksClient::enableAgentReporting(
    UUID workspaceID, UUID projectID, std::string accessToken) {
    // Same path as the read above; only the method tells the two apart, and no body is sent.
    return requests_->send<AgentEnablementResult>(projectPath(workspaceID, projectID) + "/agent-enablement", "POST",
                                                  noBody(), std::move(accessToken));
}

// --- Agent task operations

AgentTasksClient::AgentResult<std::string> AgentTasksClient::sendAgent(
    std::string path, std::string method, std::optional<std::string> jsonBody, std::string accessToken) {
    // The parameters are held by value in the coroutine's frame, but `requests_` is reached
    // through `this`, so the client must still exist when this runs.
    auto request = requests_->build(path, method, std::move(jsonBody), accessToken);
    // A request that can't be built ends here, before anything is sent.
    if (!request) co_return std::unexpected(AgentOperationError{std::move(request.error())});
    auto response = co_await requests_->transfer(std::move(*request));
    // No response at all is a transfer failure; an error status still arrives as a response and is
    // handled below.
    if (!response) {
        co_return std::unexpected(
            AgentOperationError{SharedWorkspaceReplyClassification::transferFailure(response.error())});
    }
    // For example, a 409 becomes a refusal holding 409 and the code taken from the body, where the
    // reporting calls would give a `SharedWorkspaceAPIError`.
    if (!SharedWorkspaceJSONExchange::isSuccess(response->statusCode)) {
        co_return std::unexpected(AgentOperationError{AgentOperationRefusal{
            response->statusCode, SharedWorkspaceReplyClassification::agentErrorCode(response->body)}});
    }
    co_return std::move(response->body);
}

AgentTasksClient::AgentResult<AgentTaskRevision> AgentTasksClient::readAgentTaskRevision(
    UUID workspaceID, UUID projectID, std::string taskID, std::string accessToken) {
    // The task's identifier is free text, unlike the UUIDs, so it may have no valid path segment;
    // then the call fails without sending.
    const auto segment = identifierSegment(taskID);
    if (!segment) co_return std::unexpected(AgentOperationError{SharedWorkspaceAPIError::invalidBaseURL()});
    auto body = co_await sendAgent(projectPath(workspaceID, projectID) + "/agent-tasks/" + *segment, "GET",
                                   noBody(), std::move(accessToken));
    if (!body) co_return std::unexpected(std::move(body.error()));
    // A success status alone is not enough: a body that does not decode becomes an invalid
    // response error.
    auto revision = json::decodeText<AgentTaskRevision>(*body, json::DateDecoding::lenient);
    if (!revision) co_return std::unexpected(AgentOperationError{SharedWorkspaceAPIError::invalidResponse()});
    co_return std::move(*revision);
}

AgentTasksClient::AgentResult<void> AgentTasksClient::postAgentOperation(std::string jsonBody, UUID workspaceID,
                                                                         UUID projectID, std::string accessToken) {
    auto body = co_await sendAgent(projectPath(workspaceID, projectID) + "/agent-operations", "POST",
                                   std::move(jsonBody), std::move(accessToken));
    if (!body) co_return std::unexpected(std::move(body.error()));
    // The task's result is an `expected`, so success needs a value even though it carries nothing;
    // a bare `co_return` would not compile.
    co_return std::expected<void, AgentOperationError>{};
}

AgentTasksClient::AgentResult<void> AgentTasksClient::sendAgentStop(AgentStopRequest request, UUID workspaceID,
                                                                    UUID projectID, std::string accessToken) {
    // Stop and reopen post to the same path, so the encoded body is all that distinguishes them to
    // the server.
    return postAgentOperation(encodeBody(request), std::move(workspaceID), std::move(projectID),
                              std::move(accessToken));
}

AgentTasksClient::AgentResult<void> AgentTasksClient::sendAgentReopen(AgentReopenRequest request, UUID workspaceID,
                                                                      UUID projectID, std::string accessToken) {
    return postAgentOperation(encodeBody(request), std::move(workspaceID), std::move(projectID),
                              std::move(accessToken));
}

}  // namespace dovede

/*
 * Turns each consent or connection operation into one HTTP request under
 * "/api/v1/agent-connections" and hands it to the shared requests object, which answers with the
 * typed result. Most methods just return the task that `send` gives them; the listing is a
 * coroutine because it must wait for the response and take the list out of it.
 */
#include "core/services/workspaceapi/AgentConnectionsClient.hpp"

#include "core/models/connections/AgentConnectionSetupJson.hpp"
#include "core/models/connections/AgentConnectionsResponseJson.hpp"
#include "core/models/connections/AgentConsentCallbackJson.hpp"
#include "core/models/connections/AgentConsentDecisionJson.hpp"
#include "core/models/connections/AgentConsentJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"

namespace dovede {
namespace {

using SharedWorkspaceJSONExchange::encodeBody;
using SharedWorkspaceJSONExchange::noBody;
using SharedWorkspaceRequestBuilding::pathID;

// Reading a consent uses this path as it is and deciding appends "/decision", so both address the
// same authorization.
std::string agentAuthorizationPath(const UUID& authorizationID) {
    return "/api/v1/agent-connections/authorizations/" + pathID(authorizationID);
}

}  // namespace

AgentConnectionsClient::AgentConnectionsClient(std::shared_ptr<SharedWorkspaceRequests> requests)
    : requests_(std::move(requests)) {}

AgentConnectionsClient::Result<AgentConsent> AgentConnectionsClient::readAgentConsent(UUID authorizationID,
                                                                                      std::string accessToken) {
    return requests_->send<AgentConsent>(agentAuthorizationPath(authorizationID), "GET", noBody(),
                                         std::move(accessToken));
}

AgentConnectionsClient::Result<AgentConsentCallback> AgentConnectionsClient::decideAgentConsent(
    UUID authorizationID, AgentConsentDecision decision, std::string accessToken) {
    // The decision is encoded during this call, before the task is handed back, so the task does
    // not depend on the `decision` parameter.
    return requests_->send<AgentConsentCallback>(agentAuthorizationPath(authorizationID) + "/decision", "POST",
                                                 encodeBody(decision), std::move(accessToken));
}

AgentConnectionsClient::Result<std::vector<AgentConnection>> AgentConnectionsClient::listAgentConnections(
    std::optional<UUID> projectID, std::string accessToken) {
    // Without a project no query at all: the server then lists every connection of the user.
    std::string path = "/api/v1/agent-connections";
    // With a project the path ends in "?project_id=" and the identifier, the only query this
    // request can have.
    if (projectID) path += "?project_id=" + pathID(*projectID);
    auto listed = co_await requests_->send<AgentConnectionsResponse>(std::move(path), "GET", noBody(),
                                                                     std::move(accessToken));
    // The error goes on unchanged, so a caller sees the same failure as from the methods that
    // return `send` directly.
    if (!listed) co_return std::unexpected(std::move(listed.error()));
    // `connections` is a member of a local, not a local itself, so without the explicit move the
    // vector would be copied.
    co_return std::move(listed->connections);
}

AgentConnectionsClient::Result<void> AgentConnectionsClient::disconnectAgentConnection(UUID connectionID,
                                                                                       std::string accessToken) {
    // The result type is `void`: the caller learns only whether the deletion succeeded.
    return requests_->send<void>("/api/v1/agent-connections/" + pathID(connectionID), "DELETE", noBody(),
                                 std::move(accessToken));
}

AgentConnectionsClient::Result<AgentConnectionSetup> AgentConnectionsClient::agentConnectionSetup(
    UUID workspaceID, UUID projectID, std::string accessToken) {
    return requests_->send<AgentConnectionSetup>(
        "/api/v1/agent-connections/setup?workspace_id=" + pathID(workspaceID) + "&project_id=" + pathID(projectID),
        "GET", noBody(), std::move(accessToken));
}

}  // namespace dovede

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/services/workspaceapi/AgentTasksClienting.hpp"

namespace dovede {

class SharedWorkspaceRequests;

// The workspace server's agent reporting and agent task operations over HTTP, through the
// requests it shares with the other areas.
class AgentTasksClient : public virtual AgentTasksClienting {
public:
    explicit AgentTasksClient(std::shared_ptr<SharedWorkspaceRequests> requests);

    Result<AgentEnablement> agentEnablement(UUID workspaceID, UUID projectID, std::string accessToken) override;
    Result<AgentEnablementResult> enableAgentReporting(UUID workspaceID, UUID projectID,
                                                       std::string accessToken) override;

    AgentResult<AgentTaskRevision> readAgentTaskRevision(UUID workspaceID, UUID projectID, std::string taskID,
                                                         std::string accessToken) override;
    AgentResult<void> sendAgentStop(AgentStopRequest request, UUID workspaceID, UUID projectID,
                                    std::string accessToken) override;
    AgentResult<void> sendAgentReopen(AgentReopenRequest request, UUID workspaceID, UUID projectID,
                                      std::string accessToken) override;

private:
    // The agent family: the body of a 2xx answer, or a refusal with status and code.
    AgentResult<std::string> sendAgent(std::string path, std::string method, std::optional<std::string> jsonBody,
                                       std::string accessToken);
    // An owner's operation on an agent task (a stop, a reopen): its encoded request posted
    // to the project's operations, nothing read back.
    AgentResult<void> postAgentOperation(std::string jsonBody, UUID workspaceID, UUID projectID,
                                         std::string accessToken);

    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede

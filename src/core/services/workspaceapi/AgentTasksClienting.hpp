#pragma once

#include <expected>
#include <string>

#include "core/models/sharing/AgentOperationError.hpp"
#include "core/models/agents/tasks/AgentReopenRequest.hpp"
#include "core/models/agents/tasks/AgentStopRequest.hpp"
#include "core/models/agents/tasks/AgentTaskRevision.hpp"
#include "core/models/connections/AgentEnablement.hpp"
#include "core/models/connections/AgentEnablementResult.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's agent reporting of a project and its agent tasks: whether agent
// reporting is on for a project, and turning it on; an agent task's revision, and the
// owner's stop and reopen of it.
//
// Main thread only; the access token comes last; a failure is a `SharedWorkspaceAPIError`,
// except that a refused agent task operation carries the server's status and code
// untranslated.
class AgentTasksClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;
    template <typename T>
    using AgentResult = Task<std::expected<T, AgentOperationError>>;

    virtual ~AgentTasksClienting() = default;

    virtual Result<AgentEnablement> agentEnablement(UUID workspaceID, UUID projectID, std::string accessToken) = 0;
    virtual Result<AgentEnablementResult> enableAgentReporting(UUID workspaceID, UUID projectID,
                                                               std::string accessToken) = 0;

    virtual AgentResult<AgentTaskRevision> readAgentTaskRevision(UUID workspaceID, UUID projectID, std::string taskID,
                                                                 std::string accessToken) = 0;
    virtual AgentResult<void> sendAgentStop(AgentStopRequest request, UUID workspaceID, UUID projectID,
                                            std::string accessToken) = 0;
    virtual AgentResult<void> sendAgentReopen(AgentReopenRequest request, UUID workspaceID, UUID projectID,
                                              std::string accessToken) = 0;
};

}  // namespace dovede

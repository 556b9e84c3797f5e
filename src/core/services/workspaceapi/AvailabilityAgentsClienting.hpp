#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/models/connections/AgentEnablement.hpp"
#include "core/models/connections/AgentEnablementResult.hpp"
#include "core/models/sharing/AgentOperationError.hpp"
#include "core/models/agents/tasks/AgentReopenRequest.hpp"
#include "core/models/agents/tasks/AgentStopRequest.hpp"
#include "core/models/agents/tasks/AgentTaskRevision.hpp"
#include "core/models/timeaway/AvailabilityDeclarationRequest.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntry.hpp"
#include "core/models/momentum/server/DovedeMomentumFacadeResponse.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's time away, agent reporting of a project and world-model momentum:
// the signed-in person's own periods ("me": the token names the person) and every member's
// periods in one workspace; whether agent reporting is on for a project, and turning it on;
// the agent task operations; a project's momentum, now or as of a moment.
//
// Main thread only; the access token comes last; a failure is a `SharedWorkspaceAPIError`,
// except that a refused agent task operation carries the server's status and code
// untranslated.
class AvailabilityAgentsClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;
    template <typename T>
    using AgentResult = Task<std::expected<T, AgentOperationError>>;

    virtual ~AvailabilityAgentsClienting() = default;

    virtual Result<std::vector<PersonAvailabilityDeclaration>> listMyAvailability(std::string accessToken) = 0;
    virtual Result<PersonAvailabilityDeclaration> declareAvailability(AvailabilityDeclarationRequest request,
                                                                      std::string accessToken) = 0;
    virtual Result<PersonAvailabilityDeclaration> changeAvailability(UUID declarationID,
                                                                     AvailabilityDeclarationRequest request,
                                                                     std::string accessToken) = 0;
    virtual Result<void> removeAvailability(UUID declarationID, std::string accessToken) = 0;
    virtual Result<std::vector<WorkspaceAvailabilityEntry>> listWorkspaceAvailability(UUID workspaceID,
                                                                                      std::string accessToken) = 0;

    virtual Result<AgentEnablement> agentEnablement(UUID workspaceID, UUID projectID, std::string accessToken) = 0;
    virtual Result<AgentEnablementResult> enableAgentReporting(UUID workspaceID, UUID projectID,
                                                               std::string accessToken) = 0;

    virtual AgentResult<AgentTaskRevision> readAgentTaskRevision(UUID workspaceID, UUID projectID, std::string taskID,
                                                                 std::string accessToken) = 0;
    virtual AgentResult<void> sendAgentStop(AgentStopRequest request, UUID workspaceID, UUID projectID,
                                            std::string accessToken) = 0;
    virtual AgentResult<void> sendAgentReopen(AgentReopenRequest request, UUID workspaceID, UUID projectID,
                                              std::string accessToken) = 0;

    virtual Result<DovedeMomentumFacadeResponse> worldModelMomentum(UUID workspaceID, UUID projectID,
                                                                    std::optional<Instant> asOf,
                                                                    std::string accessToken) = 0;
};

}  // namespace dovede

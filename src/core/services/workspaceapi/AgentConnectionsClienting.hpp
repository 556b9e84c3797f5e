#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/connections/AgentConnection.hpp"
#include "core/models/connections/AgentConnectionSetup.hpp"
#include "core/models/connections/AgentConsent.hpp"
#include "core/models/connections/AgentConsentCallback.hpp"
#include "core/models/connections/AgentConsentDecision.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's agent consent and connections: reads a pending consent request and
// sends the user's decision on it; lists the user's connections (of one project, or all)
// and ends one; reads a project's MCP setup.
//
// Main thread only; the access token comes last; every failure is a
// `SharedWorkspaceAPIError`.
class AgentConnectionsClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;

    virtual ~AgentConnectionsClienting() = default;

    virtual Result<AgentConsent> readAgentConsent(UUID authorizationID, std::string accessToken) = 0;
    virtual Result<AgentConsentCallback> decideAgentConsent(UUID authorizationID, AgentConsentDecision decision,
                                                            std::string accessToken) = 0;
    virtual Result<std::vector<AgentConnection>> listAgentConnections(std::optional<UUID> projectID,
                                                                      std::string accessToken) = 0;
    virtual Result<void> disconnectAgentConnection(UUID connectionID, std::string accessToken) = 0;
    virtual Result<AgentConnectionSetup> agentConnectionSetup(UUID workspaceID, UUID projectID,
                                                              std::string accessToken) = 0;
};

}  // namespace dovede

/*
 * Declares the HTTP implementation of the agent connections port. Its base is virtual, so a class
 * that joins several clients with this same virtual base holds it once.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/workspaceapi/AgentConnectionsClienting.hpp"

namespace dovede {

// A forward declaration is enough for a constructor parameter and a `shared_ptr` member; code that
// calls into the type needs its full definition.
class SharedWorkspaceRequests;

// The workspace server's agent consent and connections over HTTP, through the requests it
// shares with the other areas.
class AgentConnectionsClient : public virtual AgentConnectionsClienting {
public:
    explicit AgentConnectionsClient(std::shared_ptr<SharedWorkspaceRequests> requests);

    Result<AgentConsent> readAgentConsent(UUID authorizationID, std::string accessToken) override;
    Result<AgentConsentCallback> decideAgentConsent(UUID authorizationID, AgentConsentDecision decision,
                                                    std::string accessToken) override;
    Result<std::vector<AgentConnection>> listAgentConnections(std::optional<UUID> projectID,
                                                              std::string accessToken) override;
    Result<void> disconnectAgentConnection(UUID connectionID, std::string accessToken) override;
    Result<AgentConnectionSetup> agentConnectionSetup(UUID workspaceID, UUID projectID,
                                                      std::string accessToken) override;

private:
    // Ownership is shared, so the requests object lives at least as long as this client.
    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede

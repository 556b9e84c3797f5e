/*
 * Looks up the reconnect entry for a client kind in a consent request, and hashes the request.
 */
#include "core/models/connections/AgentConsent.hpp"

#include <algorithm>

namespace dovede {

// The entry is returned as a copy, so it stays valid when `reconnects` changes later.
std::optional<AgentConsent::Reconnect> AgentConsent::reconnect(AgentConnectionClientKind kind) const {
    const auto found = std::ranges::find(reconnects, kind, &Reconnect::clientKind);
    if (found == reconnects.end()) return std::nullopt;
    return *found;
}

// The defaulted equality takes in a new field by itself; this list, nested structs included, has
// to be extended by hand.
std::size_t AgentConsent::hashValue() const {
    Hasher hasher;
    hasher.combineAll(authorizationID, expiresAt, client.name, client.kindHint, client.redirectHost,
                      project.workspaceID, project.projectID, project.name, requestedScopes,
                      persistence.inactivityDays);
    for (const auto& entry : reconnects) {
        hasher.combineAll(entry.clientKind, entry.connectionID, entry.agentID, entry.agentLabel, entry.signsOut);
    }
    return hasher.finalize();
}

}  // namespace dovede

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// A pending request of an outside AI application to connect to a shared project, as the
// server describes it to the signed-in user for review.
struct AgentConsent {
    // The requesting application as it describes itself; its name is its own claim.
    struct Client {
        std::string name;
        // The kind the server suggests; `other` when it sends none or one this client
        // does not know.
        AgentConnectionClientKind kindHint = AgentConnectionClientKind::other;
        // Where the browser goes back after the decision, shown before approving.
        std::string redirectHost;

        friend bool operator==(const Client&, const Client&) = default;
    };
    struct Project {
        UUID workspaceID;
        UUID projectID;
        std::string name;

        friend bool operator==(const Project&, const Project&) = default;
    };
    struct Persistence {
        // Days without a successful token refresh after which the app must be approved again.
        std::int64_t inactivityDays = 0;

        friend bool operator==(const Persistence&, const Persistence&) = default;
    };
    // An agent of this app that already works on the project; approving reconnects it
    // instead of creating a new one.
    struct Reconnect {
        AgentConnectionClientKind clientKind = AgentConnectionClientKind::other;
        UUID connectionID;
        UUID agentID;
        std::string agentLabel;
        // Approving also signs the old connection out.
        bool signsOut = false;

        friend bool operator==(const Reconnect&, const Reconnect&) = default;
    };

    UUID authorizationID;
    Instant expiresAt;
    Client client;
    Project project;
    std::vector<std::string> requestedScopes;
    Persistence persistence;
    // Entries that do not read completely are dropped; the rest keep the server's order.
    std::vector<Reconnect> reconnects;

    // The first reconnect entry of the kind, in the server's order.
    std::optional<Reconnect> reconnect(AgentConnectionClientKind kind) const;

    friend bool operator==(const AgentConsent&, const AgentConsent&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentConsent);

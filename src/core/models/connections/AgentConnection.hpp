#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/connections/AgentConnectionAgent.hpp"
#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/models/connections/AgentConnectionStatus.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One outside AI application connected to a shared project, as the server lists it.
struct AgentConnection {
    UUID id;
    // Read leniently: a missing or unknown kind is `other`, so one odd record never
    // hides the user's whole list.
    AgentConnectionClientKind clientKind = AgentConnectionClientKind::other;
    std::string label;
    std::optional<AgentConnectionAgent> agent;
    UUID workspaceID;
    UUID projectID;
    std::optional<std::string> projectName;
    std::vector<std::string> scopes;
    AgentConnectionStatus status = AgentConnectionStatus::unknown;
    Instant createdAt;
    std::optional<Instant> verifiedAt;
    std::optional<Instant> lastUsedAt;
    std::optional<Instant> refreshExpiresAt;
    std::optional<Instant> revokedAt;
    // "reuse_detected" is the one reason the status line tells apart.
    std::optional<std::string> revokedReason;
    std::string mcpURL;
    static constexpr auto members = std::tuple{
        &AgentConnection::id, &AgentConnection::clientKind, &AgentConnection::label, &AgentConnection::agent,
        &AgentConnection::workspaceID, &AgentConnection::projectID, &AgentConnection::projectName,
        &AgentConnection::scopes, &AgentConnection::status, &AgentConnection::createdAt, &AgentConnection::verifiedAt,
        &AgentConnection::lastUsedAt, &AgentConnection::refreshExpiresAt, &AgentConnection::revokedAt,
        &AgentConnection::revokedReason, &AgentConnection::mcpURL};

    friend bool operator==(const AgentConnection&, const AgentConnection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentConnection);

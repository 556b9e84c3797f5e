/*
 * Holds the identity of the agent behind a connection as a plain value, compared and hashed member
 * by member.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The agent identity behind a connection.
struct AgentConnectionAgent {
    UUID agentID;
    std::string label;
    std::optional<std::string> provider;

    // The JSON field table names its keys in this order, so a member added or moved here must
    // change there too.
    static constexpr auto members = std::tuple{
        &AgentConnectionAgent::agentID, &AgentConnectionAgent::label, &AgentConnectionAgent::provider
    };

    friend bool operator==(const AgentConnectionAgent&, const AgentConnectionAgent&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentConnectionAgent);

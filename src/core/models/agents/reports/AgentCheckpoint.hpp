/*
 * Holds a plan step as a plain value whose equality and hash cover the same three fields.
 */
#pragma once

#include <string>
#include <tuple>

#include "core/models/agents/reports/AgentCheckpointStatus.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One step of an agent's plan, identified by its `id`.
struct AgentCheckpoint {
    std::string id;
    std::string title;
    AgentCheckpointStatus status = AgentCheckpointStatus::pending;

    // Listed by hand, while == picks up a new field by itself; add the field here if the hash
    // should cover it.
    static constexpr auto members = std::tuple{&AgentCheckpoint::id, &AgentCheckpoint::title, &AgentCheckpoint::status};

    friend bool operator==(const AgentCheckpoint&, const AgentCheckpoint&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentCheckpoint);

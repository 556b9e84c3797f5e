#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "core/models/agents/reports/AgentCheckpoint.hpp"
#include "core/models/agents/reports/AgentCheckpointCoverage.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// An agent's plan: a summary (may be empty), its steps in the agent's order, and how
// fully those steps cover the work.
struct AgentPlan {
    std::string summary;
    std::vector<AgentCheckpoint> checkpoints;
    AgentCheckpointCoverage coverage = AgentCheckpointCoverage::unknown;

    static constexpr auto members = std::tuple{&AgentPlan::summary, &AgentPlan::checkpoints, &AgentPlan::coverage};

    friend bool operator==(const AgentPlan&, const AgentPlan&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentPlan);

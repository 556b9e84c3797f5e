#pragma once

#include <string>

#include "core/models/agents/AgentAttentionAction.hpp"

namespace dovede {

// A request on an agent task that needs its owner: a heads-up row about the task's
// blocker or its assumptions.
struct AgentAttentionProjection {
    // The heads-up row's identifier.
    std::string id;
    std::string prompt;
    AgentAttentionAction action;

    friend bool operator==(const AgentAttentionProjection&, const AgentAttentionProjection&) = default;
};

}  // namespace dovede

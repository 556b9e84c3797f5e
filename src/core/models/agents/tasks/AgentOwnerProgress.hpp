#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/models/agents/reports/AgentCheckpoint.hpp"

namespace dovede {

// What the task's owner is shown of an agent's progress: the completion summary, or the
// latest progress text with the plan step it refers to when that step is in the plan.
// Derived by the work state.
struct AgentOwnerProgress {
    struct Result {
        std::string summary;
        friend bool operator==(const Result&, const Result&) = default;
    };
    struct Latest {
        std::string text;
        std::optional<AgentCheckpoint> phase;
        friend bool operator==(const Latest&, const Latest&) = default;
    };

    std::variant<Result, Latest> value;

    friend bool operator==(const AgentOwnerProgress&, const AgentOwnerProgress&) = default;
};

}  // namespace dovede

#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/models/agents/tasks/AgentReopened.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// Whether an agent task is done, was done and then reopened, or neither. Derived by the
// work state.
struct AgentCompletion {
    struct Done {
        Instant at;
        std::optional<std::string> summary;
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Reopened {
        AgentReopened reopened;
        friend bool operator==(const Reopened&, const Reopened&) = default;
    };
    struct Open {
        friend bool operator==(const Open&, const Open&) = default;
    };

    std::variant<Done, Reopened, Open> value;

    friend bool operator==(const AgentCompletion&, const AgentCompletion&) = default;
};

}  // namespace dovede

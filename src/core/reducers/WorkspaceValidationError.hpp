#pragma once

#include <variant>

#include "core/models/AgentTaskValidationError.hpp"
#include "core/models/CommandValidationError.hpp"

namespace dovede {

// Why `WorkspaceReducer::validate` refused a command: the command's own validation, or
// the agent task policy that adapts its events for tasks with agent work.
struct WorkspaceValidationError {
    using Value = std::variant<CommandValidationError, AgentTaskValidationError>;
    Value value;

    const CommandValidationError* commandError() const { return std::get_if<CommandValidationError>(&value); }
    const AgentTaskValidationError* agentTaskError() const { return std::get_if<AgentTaskValidationError>(&value); }

    friend bool operator==(const WorkspaceValidationError&, const WorkspaceValidationError&) = default;
};

}  // namespace dovede

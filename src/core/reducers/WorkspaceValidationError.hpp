#pragma once

#include <variant>

#include "core/models/agents/tasks/AgentReplayError.hpp"
#include "core/models/agents/tasks/AgentReplayFailure.hpp"
#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/models/commands/CommandValidationError.hpp"

namespace dovede {

// Why `WorkspaceReducer::validate` refused a command: the command's own validation, or
// the agent task policy that adapts its events for tasks with agent work (a change the
// agent model refuses, or a list whose agent state does not hold together).
struct WorkspaceValidationError {
    using Value = std::variant<CommandValidationError, AgentTaskValidationError, AgentReplayError>;
    Value value;

    static WorkspaceValidationError fromAgentFailure(const AgentReplayFailure& failure) {
        return std::visit([](const auto& error) { return WorkspaceValidationError{error}; }, failure);
    }

    const CommandValidationError* commandError() const { return std::get_if<CommandValidationError>(&value); }
    const AgentTaskValidationError* agentTaskError() const { return std::get_if<AgentTaskValidationError>(&value); }
    const AgentReplayError* agentReplayError() const { return std::get_if<AgentReplayError>(&value); }

    friend bool operator==(const WorkspaceValidationError&, const WorkspaceValidationError&) = default;
};

}  // namespace dovede

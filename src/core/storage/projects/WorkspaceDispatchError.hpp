#pragma once

#include <string>
#include <variant>

#include "core/models/agents/tasks/AgentReplayError.hpp"
#include "core/models/agents/tasks/AgentReplayFailure.hpp"
#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/models/commands/CommandValidationError.hpp"
#include "core/reducers/WorkspaceValidationError.hpp"
#include "core/storage/eventlog/WorkspaceEventLogError.hpp"

namespace dovede {

// Why a dispatch to a local project ended without a result: the command's validation,
// the agent work policy or the agent task checks refused it, or the log could not be
// written. Each failure is carried unchanged.
struct WorkspaceDispatchError {
    using Value = std::variant<CommandValidationError, AgentTaskValidationError, AgentReplayError, WorkspaceEventLogError>;
    Value value;

    static WorkspaceDispatchError agentFailure(const AgentReplayFailure& failure) {
        return std::visit([](const auto& error) { return WorkspaceDispatchError{error}; }, failure);
    }

    static WorkspaceDispatchError validation(const WorkspaceValidationError& error) {
        return std::visit([](const auto& refusal) { return WorkspaceDispatchError{refusal}; }, error.value);
    }

    const CommandValidationError* commandError() const { return std::get_if<CommandValidationError>(&value); }
    const AgentTaskValidationError* agentTaskError() const { return std::get_if<AgentTaskValidationError>(&value); }
    const AgentReplayError* agentReplayError() const { return std::get_if<AgentReplayError>(&value); }
    const WorkspaceEventLogError* eventLogError() const { return std::get_if<WorkspaceEventLogError>(&value); }

    // The sentence the store shows.
    std::string errorDescription() const;

    friend bool operator==(const WorkspaceDispatchError&, const WorkspaceDispatchError&) = default;
};

}  // namespace dovede

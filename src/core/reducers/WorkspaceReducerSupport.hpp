#pragma once

// Shared by the reducer's own source files only.

#include <expected>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

// Unwraps an expected into a new variable, or returns its error from the enclosing
// function (which must return an expected with the same error type).
#define DOVEDE_REDUCER_CONCAT_INNER(a, b) a##b
#define DOVEDE_REDUCER_CONCAT(a, b) DOVEDE_REDUCER_CONCAT_INNER(a, b)
#define DOVEDE_TRY_ASSIGN(variable, expression)                                                      \
    auto DOVEDE_REDUCER_CONCAT(tryResult_, __LINE__) = (expression);                                 \
    if (!DOVEDE_REDUCER_CONCAT(tryResult_, __LINE__))                                                \
        return std::unexpected(std::move(DOVEDE_REDUCER_CONCAT(tryResult_, __LINE__)).error());      \
    auto variable = std::move(*DOVEDE_REDUCER_CONCAT(tryResult_, __LINE__))
#define DOVEDE_TRY(expression)                                                                       \
    do {                                                                                             \
        auto tryResult = (expression);                                                               \
        if (!tryResult) return std::unexpected(std::move(tryResult).error());                        \
    } while (false)

namespace dovede::WorkspaceReducer {

// A refusal whose case carries nothing.
template <typename Case>
CommandValidationError refusal() {
    return CommandValidationError{Case{}};
}

}  // namespace dovede::WorkspaceReducer

namespace dovede::WorkspaceReducer::detail {

// The next step of a task that names none.
inline constexpr std::string_view defaultSuggestedRecovery = "Add the next step";

// The trimmed suggestion, or the default one when nothing is left.
std::string suggestionText(std::string_view suggestedRecovery);

// The created task record of the create commands.
WorkItem createdWorkItem(const WorkItemID& itemID, std::string title, std::string_view summary, WorkStatus status,
                         std::string_view suggestedRecovery, Instant now);

// The rule of the command's kind (after the guards).
Result<Events> validateByKind(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot,
                              const WorkspaceCommandContext& context);

// The change of one event to the snapshot's maps, without the history tail. For an agent
// event, the agent fold's answer (a refused change is dropped); success for every other.
AgentTaskValidation applyEvent(WorkspaceSnapshot& snapshot, const WorkspaceEvent& event);

// Removes the listed tasks with their blockers, attachments and the unblocking links
// they hold; returns their identifiers.
std::unordered_set<WorkItemID> removeDeletedRecords(WorkspaceSnapshot& snapshot, const std::vector<WorkItem>& items);
// Removes the deleted tasks from the task's dependencies, downstream tasks and reliance
// episodes, keeping the order of the rest.
void dropReferencesTo(WorkItem& item, const std::unordered_set<WorkItemID>& deleted);

// Stores the task back with `updatedAt` set to the event's time.
void stamp(WorkspaceSnapshot& snapshot, WorkItem item, Instant at);

// A copy of the context whose event identifiers start at `offset`.
WorkspaceCommandContext droppingEventIDs(const WorkspaceCommandContext& context, std::size_t offset);

}  // namespace dovede::WorkspaceReducer::detail

/*
 * Checks how board events are adapted for tasks that carry agent work: some pass unchanged, some
 * gain derived agent updates, some are dropped, and some refuse the whole list. A table of cases
 * runs `adapt` on events, a command and one fixture snapshot and compares the complete result, so
 * order, ids and error text all count. A second test empties the agent work records and expects
 * similar events to come back as they were.
 */
#include <gtest/gtest.h>

#include "core/reducers/AgentTaskLegacyPolicy.hpp"
#include "support/AgentTaskFixture.hpp"

namespace dovede {
namespace agent_task_legacy_policy_tests {

using namespace agentfixture;
using Events = std::vector<WorkspaceEvent>;
using Result = std::expected<Events, AgentReplayFailure>;

// Several cases pair this command with events about tasks other than `idle`. In the blocker cases
// what counts is that it isn't a clear-blocker command.
const WorkspaceCommand moveCommand = WorkspaceCommand::MoveItem{WorkspaceCommandID("c.1"), idle, WorkStatus::complete};
const WorkspaceCommand clearCommand = WorkspaceCommand::ClearBlocker{WorkspaceCommandID("c.1"), blocked};

Result refused(const char* sentence) {
    return std::unexpected(AgentReplayFailure{AgentTaskValidationError::invalidValue(sentence)});
}
// Compared word for word through the failure's value, so a change of wording in the policy must be
// made here too.
const char* const blockedSentence = "Resolve blockers before completing agent work.";
const char* const statusSentence = "Use Backlog, In Progress or Done for agent work.";

// Derived events keep the command id of the event they come from, and their ids append `.agent`
// and an index from 0: `e.1` yields `e.1.agent0`, then `e.1.agent1`.
WorkspaceEvent derived(const char* id, const WorkItemID& item, AgentTaskChange change) {
    return agentUpdate(id, "c.1", item, std::move(change), 10);
}

TEST(AgentTaskLegacyPolicy, AdaptsBoardCommandsToAgentWork) {
    const auto s = snapshot();
    const auto finished = AgentTaskChange::attemptFinished("attempt-1", AgentAttemptOutcome::succeeded);
    struct Case {
        const char* name;
        WorkspaceCommand command;
        Events events;
        Result expected;
    };
    // Order is part of the result: the finish of attempt-1 must precede the completion, and both
    // follow the move. A second move of a done task to Done adds nothing, as its completion is
    // already recorded. In the case with two offending events the status sentence wins because e.1
    // comes first, though a move like e.2 alone gives the blocker sentence.
    const Case cases[] = {
        {"empty list", moveCommand, {}, Events{}},
        {"running task to Done: attempt finishes, then completion",
         moveCommand,
         {moved("e.1", "c.1", running, WorkStatus::complete)},
         Events{moved("e.1", "c.1", running, WorkStatus::complete), derived("e.1.agent0", running, finished),
                derived("e.1.agent1", running, AgentTaskChange::completionChanged(true))}},
        {"idle task to Done",
         moveCommand,
         {moved("e.1", "c.1", idle, WorkStatus::complete)},
         Events{moved("e.1", "c.1", idle, WorkStatus::complete),
                derived("e.1.agent0", idle, AgentTaskChange::completionChanged(true))}},
        {"done task to Done again", moveCommand, {moved("e.1", "c.1", done, WorkStatus::complete)},
         Events{moved("e.1", "c.1", done, WorkStatus::complete)}},
        {"done task reopened to Backlog",
         moveCommand,
         {detailsUpdated("e.1", "c.1", done, WorkStatus::backlog)},
         Events{detailsUpdated("e.1", "c.1", done, WorkStatus::backlog),
                derived("e.1.agent0", done, AgentTaskChange::completionChanged(false))}},
        {"idle task to In Progress", moveCommand, {moved("e.1", "c.1", idle, WorkStatus::inMotion)},
         Events{moved("e.1", "c.1", idle, WorkStatus::inMotion)}},
        {"blocked task to Done", moveCommand, {moved("e.1", "c.1", blocked, WorkStatus::complete)},
         refused(blockedSentence)},
        {"task behind a blocking assumption to Done", moveCommand, {moved("e.1", "c.1", assumed, WorkStatus::complete)},
         refused(blockedSentence)},
        {"details update to waiting", moveCommand, {detailsUpdated("e.1", "c.1", idle, WorkStatus::waiting)},
         refused(statusSentence)},
        {"move to recently unblocked", moveCommand, {moved("e.1", "c.1", running, WorkStatus::recentlyUnblocked)},
         refused(statusSentence)},
        {"refusal at the first offending event",
         moveCommand,
         {moved("e.1", "c.1", idle, WorkStatus::blocked), moved("e.2", "c.1", blocked, WorkStatus::complete)},
         refused(statusSentence)},
        {"agent blocker clear under clear blocker", clearCommand, {blockerCleared("e.1", "c.1", blocked)},
         Events{blockerCleared("e.1", "c.1", blocked)}},
        {"agent blocker clear under another command, plain one kept",
         moveCommand,
         {blockerCleared("e.1", "c.1", blocked), blockerCleared("e.2", "c.1", plain),
          moved("e.3", "c.1", plain, WorkStatus::waiting)},
         Events{blockerCleared("e.2", "c.1", plain), moved("e.3", "c.1", plain, WorkStatus::waiting)}},
        {"replay failure passes through",
         moveCommand,
         {agentUpdate("e.1", "c.1", running, AgentTaskChange::attemptStarted("attempt-2", executor), 10)},
         std::unexpected(AgentReplayFailure{AgentTaskValidationError::attemptAlreadyRunning()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AgentTaskLegacyPolicy::adapt(c.events, c.command, s), c.expected);
    }
}

TEST(AgentTaskLegacyPolicy, WithoutAgentWorkEventsPassUntouched) {
    auto s = snapshot();
    // With no records left, the events below must all come back, although the first test shows
    // their kinds refused or dropped for tasks with agent work.
    s.agentWorkByItemID.clear();
    const Events events{moved("e.1", "c.1", blocked, WorkStatus::waiting), blockerCleared("e.2", "c.1", blocked),
                        moved("e.3", "c.1", blocked, WorkStatus::complete)};
    EXPECT_EQ(AgentTaskLegacyPolicy::adapt(events, moveCommand, s), Result(events));
}

}  // namespace agent_task_legacy_policy_tests
}  // namespace dovede

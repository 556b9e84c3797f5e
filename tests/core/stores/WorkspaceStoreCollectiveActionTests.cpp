// The take and release controls of the board and the inspector on a shared project: the
// sync client's local checks come first, and only what passes reaches the server.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/board/CollectiveTaskCardAction.hpp"
#include "support/SharedSyncClientFixture.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede::testing {
namespace workspace_store_collective_action_tests {

namespace Policy = SharedClaimPolicy;

// The number at the end of a counted identifier ("event.7" → 7).
int counted(const std::string& id) { return std::stoi(id.substr(id.rfind('.') + 1)); }

// One case of the table. The status does double duty: it gives the task its place on the board and
// its lifecycle, so a row without one has neither, and its holder is then not read.
struct Row {
    const char* name;
    ProjectBoardMode mode;
    CollectiveTaskCardAction action;
    // The task on the board, with its status; none: the board does not hold it.
    std::optional<WorkStatus> status;
    std::optional<UUID> holder;  // none: nobody holds it
    bool viewerOwnsProject;
    // The sentence of a local refusal; none: the write is sent.
    std::optional<std::string> refusal;
};

// The first seven rows are refused on the spot, the last three are sent. Each refused row is built
// to fail for one reason: the personal release, for instance, names the viewer as holder, so that
// the board's mode is what refuses it. The two releases of a teammate's task on a collective board
// differ only in viewerOwnsProject, which turns a refusal into a write.
const std::vector<Row> rows = {
    {"take on a personal board", ProjectBoardMode::personal, CollectiveTaskCardAction::take, WorkStatus::backlog,
     std::nullopt, false, std::string(Policy::collectiveBoardMessage)},
    {"release on a personal board", ProjectBoardMode::personal, CollectiveTaskCardAction::release, WorkStatus::backlog,
     viewerUser, false, std::string(Policy::collectiveBoardMessage)},
    {"take of a completed task", ProjectBoardMode::collective, CollectiveTaskCardAction::take, WorkStatus::complete,
     std::nullopt, false, std::string(Policy::activeTaskOnlyMessage)},
    {"take of a task the board does not hold", ProjectBoardMode::collective, CollectiveTaskCardAction::take,
     std::nullopt, std::nullopt, false, std::string(Policy::activeTaskOnlyMessage)},
    {"take of a task a teammate holds", ProjectBoardMode::collective, CollectiveTaskCardAction::take,
     WorkStatus::backlog, teammateUser, false, "This task has just been taken."},
    {"release of a task nobody holds", ProjectBoardMode::collective, CollectiveTaskCardAction::release,
     WorkStatus::backlog, std::nullopt, false, std::string(Policy::releaseNotAllowedMessage)},
    {"release of a teammate's task by a member", ProjectBoardMode::collective, CollectiveTaskCardAction::release,
     WorkStatus::backlog, teammateUser, false, std::string(Policy::releaseNotAllowedMessage)},
    {"take of an open task", ProjectBoardMode::collective, CollectiveTaskCardAction::take, WorkStatus::backlog,
     std::nullopt, false, std::nullopt},
    {"release of the viewer's own task", ProjectBoardMode::collective, CollectiveTaskCardAction::release,
     WorkStatus::inMotion, viewerUser, false, std::nullopt},
    {"release of a teammate's task by the project owner", ProjectBoardMode::collective,
     CollectiveTaskCardAction::release, WorkStatus::backlog, teammateUser, true, std::nullopt},
};

// Runs each row against a fixture of its own, so that the server's list of appends, the last error
// and the identifier counter carry nothing over from the row before. A refused row must show its
// sentence, send nothing and draw no identifier; a passing row must send exactly one command, of
// the kind that fits the action and for the right task.
TEST(WorkspaceStoreCollectiveAction, ASharedProjectChecksLocallyBeforeAnythingIsNamedOrSent) {
    const WorkItemID task("work.a");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SharedSyncClientFixture f(row.mode);
        auto& store = *f.store;
        // The bindings are changed in a copy and set back as a whole. Index 0 relies on the
        // fixture having bound at least one shared project.
        if (row.viewerOwnsProject) {
            auto bindings = store.sharedProjectBindings();
            bindings[0].role = SharedWorkspaceRole::owner;
            store.setSharedProjectBindings(bindings);
        }
        TaskResponsibilityState state;
        // Set for the row without a task as well, so that this row differs from the others by the
        // missing task and lifecycle, not by a workspace that is still loading.
        state.didLoadWorkspace = true;
        if (row.status) {
            auto board = store.snapshot();
            board.workItems.emplace(task, item(task.rawValue, *row.status));
            store.setSnapshot(board);
            state.lifecycles.emplace(task, TaskResponsibilityState::Lifecycle::active(
                                               row.holder ? TaskResponsibility::claimed(*row.holder)
                                                          : TaskResponsibility::unclaimed(),
                                               *row.status));
        }
        store.sharedBoard().setSharedTaskResponsibilityState(state);
        // The answer is queued before the action and for refused rows too, so a send that slipped
        // through would find a reply waiting and still be caught by the check on appends.
        f.server->appendScript.push_back(SharedCommandAppendResponse{{}, 0});
        // The identifier counter is shared by every kind: one drawn before and after the
        // action shows whether the action drew any in between.
        const auto before = f.harness.ids->eventID().rawValue;

        store.editing().performCollectiveAction(task, row.action);
        // Lets queued work run before the checks; without it an empty list of appends could merely
        // mean that the send had not happened yet.
        f.settle();

        const auto after = f.harness.ids->eventID().rawValue;
        if (row.refusal) {
            EXPECT_EQ(store.lastError(), row.refusal);
            EXPECT_TRUE(f.server->appends.empty());
            // The second draw accounts for the one step: "event.7" before gives "event.8" after.
            // Had the refused action drawn an identifier of its own, the second draw would give
            // "event.9".
            EXPECT_EQ(counted(after), counted(before) + 1);
            continue;
        }
        // An assertion rather than an expectation, since the next line reads the first element. A
        // failure here ends the whole test, so the rows after it do not run.
        ASSERT_EQ(f.server->appends.size(), 1u);
        const auto& sent = f.server->appends[0].command;
        if (row.action == CollectiveTaskCardAction::release) {
            const auto* release = sent.getIf<WorkspaceCommand::ReleaseWorkItem>();
            ASSERT_NE(release, nullptr);
            EXPECT_EQ(release->itemID, task);
        } else {
            const auto* claim = sent.getIf<WorkspaceCommand::ClaimWorkItem>();
            ASSERT_NE(claim, nullptr);
            EXPECT_EQ(claim->itemID, task);
        }
        EXPECT_FALSE(store.lastError());
    }
}

}  // namespace workspace_store_collective_action_tests
}  // namespace dovede::testing

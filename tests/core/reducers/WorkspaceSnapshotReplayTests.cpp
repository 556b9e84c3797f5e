/*
 * Checks that a snapshot can be rebuilt as it stood at an earlier moment, using only the event
 * history it carries. The single test folds a small history with the reducer, asks replayedThrough
 * for several cut-off times, and compares statuses, event order and the untouched input.
 */
#include <gtest/gtest.h>

#include "core/projections/SnapshotBuilder.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceSnapshotReplay.hpp"

namespace dovede {
namespace workspace_snapshot_replay_tests {

using testing::snapshots::referenceNow;

const WorkspaceCommandID command("command.1");
const WorkItemID a("work.a");

Instant second(int n) { return referenceNow.addingSeconds(n); }

TEST(WorkspaceSnapshotReplay, ReplaysEventsUpToTheMomentInTimeThenIdentifierOrder) {
    const WorkItem created = testing::snapshots::task("work.a", WorkStatus::backlog, second(0));
    const std::vector<WorkspaceEvent> history{
        WorkspaceEvent::WorkItemCreated{WorkspaceEventID("event.1"), command, second(0), created},
        // Two moves at the same moment, held in the opposite order of their identifiers.
        WorkspaceEvent::ItemMoved{WorkspaceEventID("event.3"), command, second(10), a, WorkStatus::inMotion},
        WorkspaceEvent::ItemMoved{WorkspaceEventID("event.2"), command, second(10), a, WorkStatus::complete},
        WorkspaceEvent::ItemMoved{WorkspaceEventID("event.4"), command, second(11), a, WorkStatus::waiting},
    };
    const WorkspaceSnapshot snapshot = WorkspaceReducer::replay(history);
    // event.4 is the latest event whichever way the tie at second 10 falls, so this check does not
    // depend on the tie-break.
    ASSERT_EQ(snapshot.workItems.at(a).status, WorkStatus::waiting);

    // The cut-off is inclusive: both moves at second 10 count and event.4 at second 11 does not.
    // Ordered by identifier, event.2 (complete) folds before event.3 (inMotion), so inMotion wins;
    // the order in the list would have ended on complete.
    const WorkspaceSnapshot atTen = replayedThrough(snapshot, second(10));
    EXPECT_EQ(atTen.workItems.at(a).status, WorkStatus::inMotion);
    ASSERT_EQ(atTen.eventHistory.size(), 3u);
    EXPECT_EQ(atTen.eventHistory[1].id(), WorkspaceEventID("event.2"));
    EXPECT_EQ(atTen.eventHistory[2].id(), WorkspaceEventID("event.3"));

    EXPECT_EQ(replayedThrough(snapshot, second(11)).workItems.at(a).status, WorkStatus::waiting);
    // A cut-off before the first event leaves nothing to fold.
    EXPECT_EQ(replayedThrough(snapshot, second(-1)), WorkspaceSnapshot::empty());
    // The snapshot asked is left as it was.
    EXPECT_EQ(snapshot.eventHistory, history);
}

}  // namespace workspace_snapshot_replay_tests
}  // namespace dovede

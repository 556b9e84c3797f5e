/*
 * Checks that a whole workspace snapshot survives being written as JSON and read back. One test
 * fixes the text of the empty snapshot; the other sends a filled one, put together by
 * SnapshotBuilder, through both directions. It then decodes hand-written texts to separate the
 * keys that may be absent from input that must be refused.
 */
#include <gtest/gtest.h>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshotJson.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace workspace_snapshot_json_tests {

using testing::snapshots::SnapshotBuilder;

TEST(WorkspaceSnapshotJson, EmptyForm) {
    // All nine keys are written even when empty, and the maps, such as blockers, appear as arrays
    // and not as objects.
    EXPECT_EQ(testing::canonicalJSON(WorkspaceSnapshot::empty()),
              R"({"agentWorkByItemID":[],"assumptions":[],"attachmentsByWorkItem":[],"blockers":[],"eventHistory":[],)"
              R"("meetings":[],"people":[],"unblockingLinks":[],"workItems":[]})");
}

TEST(WorkspaceSnapshotJson, RoundTripAndLaterMapsOptional) {
    // The calls put something into people, tasks, meetings, assumptions, blockers, links and
    // history, so losing one of these in either direction breaks the equality below. The link
    // names work.b, for which no task is added here.
    SnapshotBuilder builder;
    builder.add(testing::snapshots::task("work.a", WorkStatus::blocked))
        .add(testing::snapshots::person("person.a", "Ada", "ada@example.com"))
        .add(testing::snapshots::meeting("meeting.m", "Sync"))
        .add(testing::snapshots::assumption("assumption.a", AssumptionState::operating(), {WorkItemID("work.a")}))
        .block("work.a", testing::snapshots::blocker(BlockerKind::review, "Review"))
        .link("work.b", "work.a")
        .record(WorkspaceEvent::BlockerCleared{WorkspaceEventID("event.1"), WorkspaceCommandID("command.1"),
                                               testing::snapshots::referenceNow, WorkItemID("work.a")});
    const auto snapshot = builder.build();
    EXPECT_EQ(testing::roundTrip(snapshot), snapshot);

    // Six of the nine keys are given. The missing agentWorkByItemID, attachmentsByWorkItem and
    // unblockingLinks read as empty, so the result equals the empty snapshot.
    const auto minimal = json::decodeText<WorkspaceSnapshot>(
        R"({"people":[],"workItems":[],"blockers":[],"meetings":[],"assumptions":[],"eventHistory":[]})");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(*minimal, WorkspaceSnapshot::empty());
    // Here eventHistory is left out, and unlike those three it is required. Just the presence of
    // an error message is checked, not its wording.
    EXPECT_NE(testing::decodingFailure<WorkspaceSnapshot>(
                  R"({"people":[],"workItems":[],"blockers":[],"meetings":[],"assumptions":[]})"),
              "");
    // All required keys are present this time, but a person is given as a bare identifier, and one
    // bad element fails the whole snapshot.
    EXPECT_NE(testing::decodingFailure<WorkspaceSnapshot>(
                  R"({"people":["person.a"],"workItems":[],"blockers":[],"meetings":[],"assumptions":[],)"
                  R"("eventHistory":[]})"),
              "");
}

}  // namespace workspace_snapshot_json_tests
}  // namespace dovede

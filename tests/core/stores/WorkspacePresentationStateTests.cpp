// The rules that keep the presentation's selection valid when the snapshot or the board
// changes under it.
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/stores/selection/WorkspacePresentationState.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace workspace_presentation_state_tests {

using State = WorkspacePresentationState;

TEST(WorkspacePresentationStateSelection, ATaskStaysSelectedWhileSelectableElseTheFirstSelectableIsTaken) {
    struct Case {
        const char* name;
        std::optional<WorkItemID> current;
        std::unordered_set<WorkItemID> selectable;
        std::optional<WorkItemID> expected;
        bool readsTheOrder;
    };
    const WorkItemID a("work.a"), b("work.b"), c("work.c");
    const Case cases[] = {
        {"a selectable selection stays", b, {a, b, c}, b, false},
        {"an unselectable selection moves to the first selectable", a, {b, c}, b, true},
        {"no selection takes the first selectable", std::nullopt, {c}, c, true},
        {"nothing selectable clears the selection", a, {}, std::nullopt, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        bool readOrder = false;
        const auto repaired = State::repairedItemSelection(
            testCase.current, [&](const WorkItemID& id) { return testCase.selectable.contains(id); },
            [&] {
                readOrder = true;
                return std::vector<WorkItem>{testing::item("work.a"), testing::item("work.b"),
                                             testing::item("work.c")};
            });
        EXPECT_EQ(repaired, testCase.expected);
        EXPECT_EQ(readOrder, testCase.readsTheOrder);
    }
}

TEST(WorkspacePresentationStateSelection, AnAssumptionStaysSelectedWhileItExistsElseTheFirstIsTakenAndNoneStaysNone) {
    // The newest assumption comes first.
    Assumption older;
    older.id = AssumptionID("assumption.older");
    older.createdAt = testing::at(0);
    Assumption newer = older;
    newer.id = AssumptionID("assumption.newer");
    newer.createdAt = testing::at(60);
    const WorkspaceSnapshot snapshot = testing::SnapshotBuilder{}.with(older).with(newer).build();

    EXPECT_EQ(State::repairedAssumptionSelection(older.id, snapshot), older.id);
    EXPECT_EQ(State::repairedAssumptionSelection(AssumptionID("assumption.gone"), snapshot), newer.id);
    EXPECT_EQ(State::repairedAssumptionSelection(std::nullopt, snapshot), std::nullopt);
    EXPECT_EQ(State::repairedAssumptionSelection(older.id, WorkspaceSnapshot{}), std::nullopt);
}

TEST(WorkspacePresentationStateComposer, ANewTaskIsComposedInACreatableLaneOrTheBacklog) {
    const std::vector<WorkLane> collective{WorkLane::backlog, WorkLane::inProgress};
    EXPECT_EQ(State::creationLaneFor(WorkLane::inProgress, collective), WorkLane::inProgress);
    EXPECT_EQ(State::creationLaneFor(WorkLane::done, collective), WorkLane::backlog);
    EXPECT_EQ(State::creationLaneFor(WorkLane::done, {WorkLane::backlog, WorkLane::inProgress, WorkLane::done}),
              WorkLane::done);
}

}  // namespace workspace_presentation_state_tests
}  // namespace dovede

/*
 * Checks how a stored selection is turned into an item of the current snapshot. An id can outlive
 * what it points to, so the lookups answer with nothing when the item is gone, and further
 * conditions narrow the result: permission to select for tasks, the viewer's person for tagged
 * assumptions. The last test covers which lanes accept new tasks in each board mode.
 */
#include <gtest/gtest.h>

#include "core/projections/selection/SelectionProjection.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace selection_projection_tests {

using testing::SnapshotBuilder;

// The two assumptions name different people, so one viewer matches the first and not the second.
// Ids ending in "gone" are left out here and stand for stale selections.
WorkspaceSnapshot sample() {
    return SnapshotBuilder{}
        .with(testing::item("work.a"))
        .with(testing::assumption("assumption.tagged", 1, std::nullopt, {}, {PersonID("person.viewer")}))
        .with(testing::assumption("assumption.other", 2, std::nullopt, {}, {PersonID("person.other")}))
        .build();
}

TEST(SelectionProjection, TheSelectedTaskIsAnsweredOnlyWhileItExistsAndMayBeSelected) {
    struct Case {
        const char* name;
        std::optional<WorkItemID> selected;
        bool selectable;
        bool answered;
    };
    // Each of the three refusals fails for one reason alone, so none of them can hide behind
    // another.
    const std::vector<Case> cases{
        {"selected and selectable", WorkItemID("work.a"), true, true},
        {"not selectable by a person", WorkItemID("work.a"), false, false},
        {"gone from the snapshot", WorkItemID("work.gone"), true, false},
        {"nothing selected", std::nullopt, true, false},
    };
    const WorkspaceSnapshot snapshot = sample();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = SelectionProjection::selectedItem(snapshot, c.selected, c.selectable);
        // Stops the case on a mismatch. The id is compared just when an item was found, as
        // c.selected may be empty otherwise.
        ASSERT_EQ(item.has_value(), c.answered);
        if (item) {
            EXPECT_EQ(item->id, *c.selected);
        }
    }
}

TEST(SelectionProjection, ATaggedAssumptionIsOneThatNamesTheViewersPerson) {
    struct Case {
        const char* name;
        std::optional<AssumptionID> selected;
        std::optional<PersonID> viewer;
        bool selectedAnswered;
        bool taggedAnswered;
    };
    // The plain lookup ignores the viewer, so the selected assumption is still found when there is
    // no viewer or when it names someone else. The tagged lookup needs a known viewer as well.
    const std::vector<Case> cases{
        {"tags the viewer", AssumptionID("assumption.tagged"), PersonID("person.viewer"), true, true},
        {"tags someone else", AssumptionID("assumption.other"), PersonID("person.viewer"), true, false},
        {"no viewer", AssumptionID("assumption.tagged"), std::nullopt, true, false},
        {"gone from the snapshot", AssumptionID("assumption.gone"), PersonID("person.viewer"), false, false},
        {"nothing selected", std::nullopt, PersonID("person.viewer"), false, false},
    };
    const WorkspaceSnapshot snapshot = sample();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectionProjection::selectedAssumption(snapshot, c.selected).has_value(), c.selectedAnswered);
        const auto tagged = SelectionProjection::selectedTaggedAssumption(snapshot, c.selected, c.viewer);
        ASSERT_EQ(tagged.has_value(), c.taggedAnswered);
        if (tagged) {
            // Dereferencing the selection is sound here because no case without a selection
            // expects a tagged result.
            EXPECT_EQ(tagged->id, *c.selected);
        }
    }
}

TEST(SelectionProjection, ACollectiveBoardOffersNoDoneLaneForNewTasks) {
    using L = WorkLane;
    // The comparison includes order: backlog comes before in progress.
    EXPECT_EQ(SelectionProjection::creatableLanes(ProjectBoardMode::collective), (std::vector<L>{L::backlog, L::inProgress}));
    const std::vector<L> all{L::backlog, L::inProgress, L::done};
    EXPECT_EQ(SelectionProjection::creatableLanes(ProjectBoardMode::personal), all);
    // An unknown board mode is treated like a personal one, so the done lane stays available.
    EXPECT_EQ(SelectionProjection::creatableLanes(std::nullopt), all);
}

}  // namespace selection_projection_tests
}  // namespace dovede

#include <gtest/gtest.h>

#include "core/projections/board/BoardColumnHeaderPolicy.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"

namespace dovede {
namespace board_column_policy_tests {

BoardColumnProjection column(WorkLane lane, std::size_t active, std::size_t blocked) {
    BoardColumnProjection projection;
    projection.id = lane;
    projection.title = std::string(title(lane));
    for (std::size_t index = 0; index < active; ++index) {
        projection.activeItems.push_back(WorkItemCardProjection{.id = WorkItemID("work.a" + std::to_string(index))});
    }
    for (std::size_t index = 0; index < blocked; ++index) {
        projection.blockedItems.push_back(WorkItemCardProjection{.id = WorkItemID("work.b" + std::to_string(index))});
    }
    return projection;
}

TEST(BoardColumnPolicy, HeightsKeepShortLanesLargeTargets) {
    struct Case {
        double height;
        double columnHeight;
        double minimumDropHeight;
    };
    for (const auto& [height, expectedColumn, expectedDrop] : std::vector<Case>{
             {0, 520, 444}, {400, 520, 444}, {510, 520, 444}, {520, 520, 454}, {800, 800, 734}}) {
        EXPECT_DOUBLE_EQ(BoardColumnPolicy::columnHeight(height), expectedColumn) << height;
        EXPECT_DOUBLE_EQ(BoardColumnPolicy::minimumDropHeight(height), expectedDrop) << height;
    }
}

TEST(BoardColumnPolicy, LaneControlsAndCounts) {
    struct Case {
        WorkLane lane;
        bool createButton;
        const char* tooltip;
    };
    for (const auto& [lane, createButton, tooltip] : std::vector<Case>{
             {WorkLane::backlog, true, "New Backlog Task"},
             {WorkLane::inProgress, true, "New In Progress Task"},
             {WorkLane::done, false, "New Done Task"},
         }) {
        EXPECT_EQ(BoardColumnPolicy::showsCreateButton(lane), createButton) << rawValue(lane);
        EXPECT_EQ(BoardColumnPolicy::createTaskTooltip(lane), tooltip);
    }
    EXPECT_EQ(BoardColumnPolicy::cardCount(column(WorkLane::backlog, 0, 0)), 0u);
    EXPECT_EQ(BoardColumnPolicy::cardCount(column(WorkLane::backlog, 2, 3)), 5u);
    EXPECT_FALSE(BoardColumnPolicy::showsBlockedGroup(column(WorkLane::inProgress, 4, 0)));
    EXPECT_TRUE(BoardColumnPolicy::showsBlockedGroup(column(WorkLane::inProgress, 0, 1)));
}

TEST(BoardColumnHeaderPolicy, ClearControlIsOfferedOnlyInADoneLaneWithCards) {
    struct Case {
        WorkLane lane;
        bool canClear;
        std::size_t cards;
        bool offered;
    };
    for (const auto& [lane, canClear, cards, offered] : std::vector<Case>{
             {WorkLane::done, true, 3, true},
             {WorkLane::done, true, 0, false},
             {WorkLane::done, false, 3, false},
             {WorkLane::backlog, true, 3, false},
             {WorkLane::inProgress, true, 3, false},
         }) {
        EXPECT_EQ(BoardColumnHeaderPolicy::offersClearControl(lane, canClear, cards), offered)
            << rawValue(lane) << " " << canClear << " " << cards;
        // A header without the control never reports hover, so the board shows no tooltip.
        EXPECT_EQ(BoardColumnHeaderPolicy::clearHoverReport(offered, true), offered);
        EXPECT_FALSE(BoardColumnHeaderPolicy::clearHoverReport(offered, false));
    }
}

TEST(BoardColumnHeaderPolicy, ClearControlShowsOnHoverOrFocus) {
    struct Case {
        bool offered;
        bool hovered;
        bool focused;
        bool revealed;
    };
    for (const auto& [offered, hovered, focused, revealed] : std::vector<Case>{
             {true, false, false, false},
             {true, true, false, true},
             {true, false, true, true},
             {true, true, true, true},
             {false, true, true, false},
         }) {
        EXPECT_EQ(BoardColumnHeaderPolicy::revealsClearControl(offered, hovered, focused), revealed)
            << offered << hovered << focused;
    }
}

TEST(BoardColumnHeaderPolicy, TitlesShowInCapitals) {
    EXPECT_EQ(BoardColumnHeaderPolicy::displayedTitle("In Progress"), "IN PROGRESS");
    EXPECT_EQ(BoardColumnHeaderPolicy::displayedTitle("Backlog"), "BACKLOG");
    EXPECT_EQ(BoardColumnHeaderPolicy::displayedTitle("Straße"), "STRASSE");
}

}  // namespace board_column_policy_tests
}  // namespace dovede

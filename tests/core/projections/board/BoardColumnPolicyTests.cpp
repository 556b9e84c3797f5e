/*
 * Pins down the pure layout and visibility rules of the board's lanes: heights, widths, card
 * counts, the create button and the header's clear control. The policies take plain numbers, flags
 * or a ready column and return an answer, so the tables below are the rules in full numbers.
 */
#include <gtest/gtest.h>

#include "core/projections/board/BoardColumnHeaderPolicy.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"

namespace dovede {
namespace board_column_policy_tests {

// Only the number of cards matters to these policies, so the cards carry nothing but an
// identifier. The a and b prefixes keep active and blocked ones distinct.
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

// The column is never lower than 520. The drop area is the given height less 66, but at least 444,
// and it starts from the height as passed, not from the raised column: 510 gives 444, where 520
// less 66 would give 454.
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

// The tooltip is defined for the done lane too, although no create button is shown there. The card
// count takes both groups, so 2 active and 3 blocked make 5, and a single blocked card is enough
// to show the blocked group.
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
    // All three conditions are needed, and the last four rows each break exactly one of them.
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
        // Leaving the header has to report false even when the control is offered, or the tooltip
        // would stay up.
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
    // Hover or focus is enough, so the control can be reached by keyboard, but neither reveals a
    // control that is not offered.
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
    // The sharp s has no single capital in the usual mapping and becomes SS, so a title can grow.
    // Capitalising byte by byte would fail on it.
    EXPECT_EQ(BoardColumnHeaderPolicy::displayedTitle("In Progress"), "IN PROGRESS");
    EXPECT_EQ(BoardColumnHeaderPolicy::displayedTitle("Backlog"), "BACKLOG");
    EXPECT_EQ(BoardColumnHeaderPolicy::displayedTitle("Straße"), "STRASSE");
}

// Lanes narrow with their row down to the least width, then the row scrolls: at 1280 by
// 800 the main board's three lanes (286 wide) and the Agents board's (318) both stand whole
// beside a 360-point detail column.
TEST(BoardColumnPolicy, LanesNarrowWithTheirRowDownToTheLeastWidth) {
    struct Case {
        const char* name;
        double rowWidth;
        std::size_t count;
        double fullWidth;
        double width;
    };
    // The main section at 1280 wide: 1280 less two gutters of 12, the sidebar of 196 and
    // its gap of 18; beside a detail column: less 360 and the gap of 16.
    const double besideDetail = 1280 - 24 - 196 - 18 - 360 - 16;
    // The gaps come off first, then the rest is shared and rounded down. Three lanes have two
    // gaps, 32 in all, so 985 gives 953 / 3 = 317.67, hence 317. Beside a detail column 666 is
    // left, and 634 / 3 = 211.33 gives 211 whatever the full width. A row of 500 would give 156,
    // so the least width applies. With no lanes the full width comes back and nothing is divided
    // by zero.
    const std::vector<Case> cases{
        {"room for full lanes", 3 * 318 + 32 + 100, 3, 318, 318},
        {"exactly full lanes", 3 * 318 + 32, 3, 318, 318},
        {"one point short", 3 * 318 + 31, 3, 318, 317},
        {"agents beside a detail at 1280", besideDetail, 3, 318, 211},
        {"tasks beside the inspector at 1280", besideDetail, 3, 286, 211},
        {"narrower than three least lanes", 500, 3, 318, BoardColumnPolicy::leastLaneWidth},
        {"no row at all", 0, 3, 318, BoardColumnPolicy::leastLaneWidth},
        {"no lanes", 500, 0, 318, 318},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double width = BoardColumnPolicy::fittedLaneWidth(c.rowWidth, c.count, c.fullWidth);
        EXPECT_DOUBLE_EQ(width, c.width);
        // With no lanes, count - 1 would wrap round to a huge unsigned number. At the least width
        // the lanes may be wider than the row, which then scrolls, so the fit is only claimed
        // above it.
        if (c.count > 0 && width > BoardColumnPolicy::leastLaneWidth) {
            EXPECT_LE(static_cast<double>(c.count) * width + static_cast<double>(c.count - 1) * BoardColumnPolicy::lanesSpacing,
                      c.rowWidth)
                << "the lanes stand whole";
        }
    }
}

}  // namespace board_column_policy_tests
}  // namespace dovede

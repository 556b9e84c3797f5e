/*
 * Checks which columns the board shows while finished cards are being cleared away. Without a
 * clearing column the live lanes pass through unchanged. With one, the done lane is drawn from
 * that frozen copy, cut down to the identifiers still remaining, and the other lanes stay live.
 */
#include <gtest/gtest.h>

#include "core/projections/board/TaskBoardDisplayProjection.hpp"

namespace dovede {
namespace task_board_display_projection_tests {

WorkItemCardProjection card(const char* id) {
    WorkItemCardProjection projection;
    projection.id = WorkItemID(id);
    return projection;
}

BoardColumnProjection column(WorkLane lane, std::vector<const char*> active, std::vector<const char*> blocked = {}) {
    BoardColumnProjection projection;
    projection.id = lane;
    projection.title = std::string(rawValue(lane));
    for (const char* id : active) projection.activeItems.push_back(card(id));
    for (const char* id : blocked) projection.blockedItems.push_back(card(id));
    return projection;
}

TEST(TaskBoardDisplayProjection, DisplayedColumns) {
    const std::vector<BoardColumnProjection> live{
        column(WorkLane::backlog, {"work.b1"}),
        column(WorkLane::inProgress, {"work.p1"}),
        column(WorkLane::done, {"work.d3"}),
    };
    // The frozen copy holds work.d1, work.d2 and work.d4, which the live done lane lacks, so a
    // result shows which source it came from.
    const BoardColumnProjection frozen = column(WorkLane::done, {"work.d1", "work.d2", "work.d3"}, {"work.d4"});
    using IDs = std::unordered_set<WorkItemID>;
    struct Case {
        const char* name;
        std::optional<BoardColumnProjection> clearing;
        IDs remaining;
        BoardColumnProjection done;
    };
    // In the first case the remaining set is ignored. In the second, work.d3 is live but not
    // remaining and so disappears, while work.d1 and work.d4 stay in their separate active and
    // blocked lists. An empty set still leaves a done column.
    const std::vector<Case> cases{
        {"no clear runs: the live lanes", std::nullopt, IDs{WorkItemID("work.d1")}, live[2]},
        {"a cleared card leaves though the live lane holds it", frozen, IDs{WorkItemID("work.d1"), WorkItemID("work.d4")},
         column(WorkLane::done, {"work.d1"}, {"work.d4"})},
        {"nothing remaining empties both lists", frozen, IDs{}, column(WorkLane::done, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto displayed = TaskBoardDisplayProjection::displayedColumns(live, c.clearing, c.remaining);
        ASSERT_EQ(displayed.size(), 3u);
        EXPECT_EQ(displayed[0], live[0]);
        EXPECT_EQ(displayed[1], live[1]);
        EXPECT_EQ(displayed[2], c.done);
    }
}

}  // namespace task_board_display_projection_tests
}  // namespace dovede

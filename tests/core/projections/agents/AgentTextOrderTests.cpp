/*
 * Pins down three small rules that share a file: how agent texts are ordered, which action a board
 * swipe stands for, and which refresh of the attention counts may be stored. The first two are
 * tables or direct calls without state. The last walks one object through overlapping refreshes,
 * where the order of calls is the subject.
 */
#include <gtest/gtest.h>

#include "core/models/board/ProjectAttentionCounts.hpp"
#include "core/projections/agents/AgentTextOrder.hpp"
#include "core/projections/board/BoardSwipeGestureMap.hpp"

namespace dovede {
namespace agent_text_order_tests {

TEST(AgentTextOrder, ComparesComposedScalars) {
    struct Case {
        const char* lhs;
        const char* rhs;
        std::strong_ordering expected;
    };
    // The first pair spells the same word with composed letters and with combining accents, and
    // must be equal. Order goes by scalar value, not by alphabet: Z is 90 and a is 97, so Zebra
    // comes before apple.
    const std::vector<Case> cases{
        {"\u00E9t\u00E9", "e\u0301te\u0301", std::strong_ordering::equal},
        {"Zebra", "apple", std::strong_ordering::less},
        {"abc", "abcd", std::strong_ordering::less},
        {"b", "a", std::strong_ordering::greater},
        {"", "", std::strong_ordering::equal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lhs) + " vs " + c.rhs);
        EXPECT_EQ(AgentTextOrder::compare(c.lhs, c.rhs), c.expected);
    }
}

// Arguments come as text and id, then text and id. The ids decide only when the texts are equal,
// so z against a does not matter in the first check.
TEST(AgentTextOrder, PrecedesFallsBackToTheIds) {
    EXPECT_TRUE(AgentTextOrder::precedes("a", "z", "b", "a"));
    EXPECT_FALSE(AgentTextOrder::precedes("b", "a", "a", "z"));
    EXPECT_TRUE(AgentTextOrder::precedes("same", "id.1", "same", "id.2"));
    EXPECT_FALSE(AgentTextOrder::precedes("same", "id.2", "same", "id.1"));
    // A pair never precedes itself, which std::sort requires of a comparison.
    EXPECT_FALSE(AgentTextOrder::precedes("same", "id.1", "same", "id.1"));
    // Texts equal once composed; ids compared as written.
    EXPECT_TRUE(AgentTextOrder::precedes("\u00E9", "A", "e\u0301", "a"));
}

TEST(BoardSwipeGestureMap, ActionsByLaneAndDirection) {
    using Action = BoardSwipeAction;
    using Direction = BoardSwipeDirection;
    struct Case {
        WorkLane lane;
        Direction direction;
        Action action;
        bool destructive;
    };
    const std::vector<Case> cases{
        {WorkLane::backlog, Direction::left, Action{Action::DeleteGeneral{}}, true},
        {WorkLane::backlog, Direction::right, Action{Action::Move{WorkLane::inProgress}}, false},
        {WorkLane::inProgress, Direction::left, Action{Action::Move{WorkLane::backlog}}, false},
        {WorkLane::inProgress, Direction::right, Action{Action::Complete{}}, false},
        {WorkLane::done, Direction::left, Action{Action::Move{WorkLane::inProgress}}, false},
        {WorkLane::done, Direction::right, Action{Action::DeleteCompleted{}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.lane)) + (c.direction == Direction::left ? " left" : " right"));
        EXPECT_EQ(BoardSwipeGestureMap::action(c.lane, c.direction), c.action);
        EXPECT_EQ(c.action.isDestructive(), c.destructive);
        EXPECT_EQ(BoardSwipeGestureMap::availableAction(c.lane, c.direction, true), c.action);
        // When the flag is false, only the general delete in the backlog disappears. Deleting
        // completed tasks stays available, although it is destructive too.
        const bool backlogDelete = c.lane == WorkLane::backlog && c.direction == Direction::left;
        EXPECT_EQ(BoardSwipeGestureMap::availableAction(c.lane, c.direction, false),
                  backlogDelete ? std::nullopt : std::optional<Action>(c.action));
    }
}

TEST(ProjectAttentionCounts, AnOlderRefreshIsDropped) {
    ProjectAttentionCounts counts;
    EXPECT_EQ(counts.revision, 0);
    // Two refreshes begin before either reports. The second holds revision 2, so its value 3 is
    // kept and the late 9 from revision 1 is rejected without changing anything.
    const int first = counts.beginRefresh();
    const int second = counts.beginRefresh();
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(counts.apply({{ProjectID("project.a"), 3}}, second));
    EXPECT_FALSE(counts.apply({{ProjectID("project.a"), 9}}, first));
    EXPECT_EQ(counts.counts, (std::unordered_map<ProjectID, int>{{ProjectID("project.a"), 3}}));
    EXPECT_EQ(counts.revision, 2);
}

}  // namespace agent_text_order_tests
}  // namespace dovede

/*
 * Pins the rules for removing finished work from a board: who may delete one completed task or
 * clear the whole Done lane, which drop on the delete zone removes a card, when that zone shows
 * and how much gap it leaves above. Most of the tests push a table of named cases through one
 * static function and stream the case name on failure, so a broken row identifies itself. The last
 * two tests cover the empty state and the selection mark of the focus lists. The tests share only
 * constants and a small binding helper, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "core/projections/board/BoardDeletePolicy.hpp"
#include "core/projections/board/FocusListsPresentation.hpp"

namespace dovede {
namespace board_delete_policy_tests {

// The optional is dereferenced without a check while the globals are initialized, so the literal
// must stay a well-formed UUID.
const UUID me = *UUID::parse("11111111-1111-4111-8111-111111111111");
const UUID teammate = *UUID::parse("22222222-2222-4222-8222-222222222222");

// Sets just the two fields the cases vary and leaves the rest at their defaults. A rule that
// starts to read another field needs that field set here too.
SharedWorkspaceProjectBinding binding(ProjectBoardMode mode, SharedWorkspaceRole role) {
    SharedWorkspaceProjectBinding value;
    value.boardMode = mode;
    value.role = role;
    return value;
}

TEST(BoardDeletePolicy, WhoMayDeleteACompletedTask) {
    using Mode = ProjectBoardMode;
    using Role = SharedWorkspaceRole;
    // Shared by six rows, so those differ only in responsibility and user.
    const auto collectiveMember = binding(Mode::collective, Role::member);
    struct Case {
        const char* name;
        bool contextOnly;
        // Absent for a local project, where deleting is allowed even with no user known.
        std::optional<SharedWorkspaceProjectBinding> binding;
        std::optional<CountedResponsibility> responsibility;
        // Absent when nobody is signed in. The last row keeps a claim by me but has no user to
        // match it, so the answer is false.
        std::optional<UUID> user;
        bool expected;
    };
    // The context-only flag wins over the role: it refuses even the owner of a collective board,
    // who may otherwise delete an unclaimed task. A collective member needs a current claim of
    // their own, so claimed(me) passes while lapsed(me), with the same id, does not.
    const std::vector<Case> cases{
        {"local project", false, std::nullopt, std::nullopt, std::nullopt, true},
        {"context-only task on a local project", true, std::nullopt, std::nullopt, me, false},
        {"context-only task, even for the owner", true, binding(Mode::collective, Role::owner), std::nullopt, me, false},
        {"shared personal board, member", false, binding(Mode::personal, Role::member), std::nullopt, me, true},
        {"collective board, owner", false, binding(Mode::collective, Role::owner), CountedResponsibility::unclaimed(), me, true},
        {"collective member holding the task", false, collectiveMember, CountedResponsibility::claimed(me), me, true},
        {"collective member, task held by a teammate", false, collectiveMember, CountedResponsibility::claimed(teammate), me, false},
        {"collective member, claim of someone who left", false, collectiveMember, CountedResponsibility::lapsed(me), me, false},
        {"collective member, nobody holds the task", false, collectiveMember, CountedResponsibility::unclaimed(), me, false},
        {"collective member, no responsibility known", false, collectiveMember, std::nullopt, me, false},
        {"collective member, nobody signed in", false, collectiveMember, CountedResponsibility::claimed(me), std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoardDeletePolicy::canDeleteCompletedTask(c.contextOnly, c.binding, c.responsibility, c.user), c.expected)
            << c.name;
    }
}

TEST(BoardDeletePolicy, OnACollectiveBoardOnlyTheOwnerClearsTheDoneLane) {
    using Mode = ProjectBoardMode;
    using Role = SharedWorkspaceRole;
    struct Case {
        const char* name;
        std::optional<SharedWorkspaceProjectBinding> binding;
        bool expected;
    };
    // Just one combination refuses: collective mode together with the member role. Changing either
    // half gives true.
    const std::vector<Case> cases{
        {"local project", std::nullopt, true},
        {"shared personal board, member", binding(Mode::personal, Role::member), true},
        {"shared personal board, owner", binding(Mode::personal, Role::owner), true},
        {"collective board, owner", binding(Mode::collective, Role::owner), true},
        {"collective board, member", binding(Mode::collective, Role::member), false},
    };
    for (const auto& c : cases) EXPECT_EQ(BoardDeletePolicy::canClearCompleted(c.binding), c.expected) << c.name;
}

TEST(BoardDeletePolicy, ADeleteZoneDropDeletesOnlyADeletableCard) {
    const WorkItemID done("work.done");
    // Plays the permission check that the caller hands in. It accepts work.done alone, so the row
    // with work.other shows a readable id being refused by the predicate.
    const auto deletable = [&](const WorkItemID& id) { return id == done; };
    struct Case {
        const char* name;
        std::vector<DropItem> items;
        // The id to delete, so an absent value means that the drop deletes nothing.
        std::optional<WorkItemID> expected;
    };
    // The byte FF cannot occur in UTF-8. Such a payload gives no id, as an empty drop does,
    // instead of raising an error.
    const std::vector<Case> cases{
        {"deletable card", {DropItem{DropItem::Data{"work.done"}}}, done},
        {"card not allowed (or not in Done)", {DropItem{DropItem::Data{"work.other"}}}, std::nullopt},
        {"text naming no task", {DropItem{DropItem::Text{"groceries"}}}, std::nullopt},
        {"empty drop", {}, std::nullopt},
        {"unreadable item", {DropItem{DropItem::Other{}}}, std::nullopt},
        {"invalid UTF-8", {DropItem{DropItem::Data{"work.\xFF"}}}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoardDeletePolicy::deleteZoneDrop(c.items, deletable), c.expected) << c.name;
    }
}

TEST(BoardDeletePolicy, TheZoneShowsInDoneWhileSomeCardMayGo) {
    const auto cardOf = [](const char* id) {
        WorkItemCardProjection card;
        card.id = WorkItemID(id);
        return card;
    };
    // Accepts work.b alone, so the answer of each row depends on whether and where that card
    // stands.
    const auto onlyB = [](const WorkItemID& id) { return id == WorkItemID("work.b"); };
    struct Case {
        const char* name;
        BoardColumnProjection column;
        bool expected;
    };
    // A column takes its active cards first and its blocked cards second, and the deletable one
    // may be in either list. The last two rows hold work.b in other lanes, so there the lane alone
    // turns the answer to false.
    const std::vector<Case> cases{
        {"Done, a deletable active card", {WorkLane::done, "Done", {cardOf("work.a"), cardOf("work.b")}, {}}, true},
        {"Done, a deletable blocked card", {WorkLane::done, "Done", {cardOf("work.a")}, {cardOf("work.b")}}, true},
        {"Done, no card may go", {WorkLane::done, "Done", {cardOf("work.a")}, {cardOf("work.c")}}, false},
        {"Done, empty", {WorkLane::done, "Done", {}, {}}, false},
        {"In Progress never", {WorkLane::inProgress, "In Progress", {cardOf("work.b")}, {}}, false},
        {"Backlog never", {WorkLane::backlog, "Backlog", {cardOf("work.b")}, {}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoardDeletePolicy::showsDeleteZone(c.column, onlyB), c.expected) << c.name;
    }
}

TEST(BoardDeletePolicy, GapAboveTheZoneIsAThirdOfTheDropHeightAtLeast142) {
    EXPECT_DOUBLE_EQ(BoardDeletePolicy::deleteZoneGap(0), 142);
    EXPECT_DOUBLE_EQ(BoardDeletePolicy::deleteZoneGap(400), 142);
    // 340 is 0.34 of 1000, slightly over an exact third. The same share of 400 is 136, below the
    // floor, which fits the 142 expected there.
    EXPECT_DOUBLE_EQ(BoardDeletePolicy::deleteZoneGap(1000), 340);
}

TEST(FocusListsPresentation, EmptyStateOnlyWithoutAnyGroup) {
    const FocusListGroupProjection emptyGroup{WorkLane::inProgress, "In Progress", "Now", {}};
    EXPECT_TRUE(FocusListsPresentation::showsEmptyState({}));
    // A group without items still counts as a group, so the empty state stays hidden.
    const std::vector<FocusListGroupProjection> oneEmptyGroup{emptyGroup};
    EXPECT_FALSE(FocusListsPresentation::showsEmptyState(oneEmptyGroup));
    // The detail carries a real em dash, not a hyphen pair.
    EXPECT_NE(FocusListsPresentation::emptyDetail.find("\xE2\x80\x94"), std::string_view::npos);
}

TEST(FocusListsPresentation, SelectionMatchesTheCardIdOnly) {
    const WorkItemID card("work.a");
    struct Case {
        const char* name;
        std::optional<WorkItemID> selection;
        bool expected;
    };
    const std::vector<Case> cases{
        {"nothing selected", std::nullopt, false},
        {"this card", card, true},
        {"another card", WorkItemID("work.b"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FocusListsPresentation::isSelected(card, c.selection), c.expected) << c.name;
    }
}

}  // namespace board_delete_policy_tests
}  // namespace dovede

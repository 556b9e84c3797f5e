// The frame around every validation and reduction: event identifiers, the guards, the
// shared checks, the history tail, replay and the command index kept beside it.

#include <gtest/gtest.h>

#include "ReducerFixtures.hpp"

namespace dovede {
namespace workspace_reducer_frame_tests {

using namespace reducer_fixtures;
namespace reducer = WorkspaceReducer;

TEST(WorkspaceReducerFrameTest, DefaultEventIdentifiersDeriveFromTheCommand) {
    const auto snapshot = project();
    // work.b has a blocker, so a move to a releasing status needs two identifiers.
    const Command move = Command::MoveItem{.commandID = cmd("command.x"), .itemID = wid("work.b"),
                                           .status = WorkStatus::complete};
    EXPECT_EQ(reducer::defaultEventIDs(move, snapshot),
              (std::vector<WorkspaceEventID>{eid("event.command.x"), eid("event.command.x.1")}));
    const Command clear = Command::ClearCompletedWorkItems{.commandID = cmd("c")};
    EXPECT_EQ(reducer::defaultEventIDs(clear, snapshot), (std::vector<WorkspaceEventID>{eid("event.c"), eid("event.c.1")}));
}

TEST(WorkspaceReducerFrameTest, EventIdentifierOutsideTheContextIsRefused) {
    const auto ctx = context(2);
    EXPECT_EQ(reducer::eventID(1, ctx).value(), eid("e1"));
    for (const std::int64_t index : {2, 7, -1}) {
        SCOPED_TRACE(index);
        const auto missing = reducer::eventID(index, ctx);
        ASSERT_FALSE(missing.has_value());
        EXPECT_EQ(missing.error(), CommandValidationError::orphanedReferences({"missing-event-id-" + std::to_string(index)}));
    }
}

TEST(WorkspaceReducerFrameTest, RequireOperations) {
    const auto snapshot = project();
    EXPECT_EQ(reducer::requireItem(wid("work.a"), snapshot).value(), snapshot.workItems.at(wid("work.a")));
    EXPECT_EQ(reducer::requireItem(wid("work.zz"), snapshot).error(), CommandValidationError::itemNotFound(wid("work.zz")));

    const auto items = reducer::requireItems({wid("work.x"), wid("work.a"), wid("work.x"), wid("work.y")}, snapshot);
    EXPECT_EQ(items.error(), CommandValidationError::orphanedReferences({"work.x", "work.x", "work.y"}));
    EXPECT_TRUE(reducer::requireItems({}, snapshot).has_value());

    EXPECT_EQ(reducer::requirePeople({pid("person.ann"), pid("p.1")}, snapshot).error(),
              CommandValidationError::orphanedReferences({"p.1"}));
    EXPECT_EQ(reducer::requirePerson(pid("p.1"), snapshot).error(), CommandValidationError::personNotFound(pid("p.1")));
    EXPECT_EQ(reducer::requireMeeting(mid("m.1"), snapshot).error(), CommandValidationError::meetingNotFound(mid("m.1")));
    EXPECT_EQ(reducer::requireAssumption(aid("assumption.op"), snapshot).value().id, aid("assumption.op"));
    EXPECT_EQ(reducer::requireAssumption(aid("a.1"), snapshot).error(),
              CommandValidationError::assumptionNotFound(aid("a.1")));

    // A blocker kept under an identifier without a task still counts as a target.
    auto ghost = snapshot;
    ghost.blockers.emplace(wid("work.ghost"), legacyBlocker(BlockerKind::review, "R", std::nullopt, {}));
    EXPECT_TRUE(reducer::requireBlockerTarget(wid("work.ghost"), ghost).has_value());
    EXPECT_TRUE(reducer::requireBlockerTarget(wid("work.a"), ghost).has_value());
    EXPECT_EQ(reducer::requireBlockerTarget(wid("work.zz"), ghost).error(),
              CommandValidationError::itemNotFound(wid("work.zz")));
}

TEST(WorkspaceReducerFrameTest, TrimmingAndAddresses) {
    const CommandValidationError blank{CommandValidationError::EmptyName{}};
    EXPECT_EQ(reducer::trimmedRequired(" \u00A0Ann\u2028\n", blank).value(), "Ann");
    EXPECT_EQ(reducer::trimmedRequired(" \n\t", blank).error(), blank);

    EXPECT_EQ(reducer::normalizedEmail(std::string(" \n Ann.Lee@Example.COM \r\n")), "ann.lee@example.com");
    EXPECT_EQ(reducer::normalizedEmail(std::string("   ")), std::nullopt);
    EXPECT_EQ(reducer::normalizedEmail(std::nullopt), std::nullopt);
}

TEST(WorkspaceReducerFrameTest, ReplayGuardComesBeforeEveryRule) {
    auto snapshot = project();
    // Delete work.a under command.del, then send the same command again.
    const Command remove = Command::DeleteWorkItems{.commandID = cmd("command.del"), .itemIDs = {wid("work.a")}};
    const auto first = reducer::validateBase(remove, snapshot, context(1));
    ASSERT_TRUE(first.has_value());
    for (const auto& event : *first) reducer::reduce(snapshot, event);

    // The task is gone, so the command would now be refused; it was applied, so it is
    // accepted silently instead.
    const auto again = reducer::validateBase(remove, snapshot, context(1));
    ASSERT_TRUE(again.has_value()) << refusal(again);
    EXPECT_TRUE(again->empty());
    // Even a claim, always refused otherwise, is silent once its identifier is recorded.
    const Command claim = Command::ClaimWorkItem{.commandID = cmd("command.del"), .itemID = wid("work.a")};
    EXPECT_TRUE(reducer::validateBase(claim, snapshot, context(1)).value().empty());
}

TEST(WorkspaceReducerFrameTest, ReplayGuardReadsAHistorySetWithoutReduction) {
    // A snapshot whose history was set directly (decoded, or built by hand) is judged by
    // the history itself, not by a stale index.
    auto snapshot = project();
    snapshot.eventHistory.push_back(Event::ItemMoved{.id = eid("x"), .commandID = cmd("command.hand"), .at = now(),
                                                     .itemID = wid("work.zz"), .status = WorkStatus::backlog});
    const Command move = Command::MoveItem{.commandID = cmd("command.hand"), .itemID = wid("work.zz"),
                                           .status = WorkStatus::backlog};
    EXPECT_TRUE(reducer::validateBase(move, snapshot, context(1)).value().empty());

    // Replacing the history by one of the same length is noticed as well.
    auto replaced = project();
    replaced.eventHistory.back() = Event::ItemMoved{.id = eid("y"), .commandID = cmd("command.other"), .at = now(),
                                                    .itemID = wid("work.zz"), .status = WorkStatus::backlog};
    EXPECT_TRUE(reducer::historyContainsCommand(replaced, cmd("command.other")));
    EXPECT_FALSE(reducer::historyContainsCommand(replaced, cmd("command.never")));

    // The next reduction rebuilds the index from the history it finds.
    reducer::reduce(snapshot, Event::ItemMoved{.id = eid("z"), .commandID = cmd("command.next"), .at = now(),
                                               .itemID = wid("work.zz"), .status = WorkStatus::backlog});
    EXPECT_TRUE(reducer::historyContainsCommand(snapshot, cmd("command.hand")));
    EXPECT_TRUE(reducer::historyContainsCommand(snapshot, cmd("command.seed")));
    EXPECT_TRUE(reducer::historyContainsCommand(snapshot, cmd("command.next")));
}

TEST(WorkspaceReducerFrameTest, NoOpGuardYieldsNothingAndNoRefusal) {
    // A context without identifiers would refuse any command that reached its rule.
    const auto none = context(0);
    const auto snapshot = project();
    const Command sameLane = Command::MoveItemToLane{.commandID = cmd(), .itemID = wid("work.b"),
                                                     .lane = WorkLane::inProgress};
    EXPECT_TRUE(reducer::validateBase(sameLane, snapshot, none).value().empty());
    const Command nothingToClear = Command::ClearBlocker{.commandID = cmd(), .itemID = wid("work.a")};
    EXPECT_TRUE(reducer::validateBase(nothingToClear, snapshot, none).value().empty());
}

TEST(WorkspaceReducerFrameTest, ReplayRebuildsTheSameSnapshot) {
    EXPECT_EQ(reducer::replay({}), WorkspaceSnapshot::empty());

    const auto events = seedEvents();
    const auto first = reducer::replay(events);
    const auto second = reducer::replay(events);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.hashValue(), second.hashValue());
    EXPECT_EQ(first.eventHistory, events);

    // Reducing one by one gives the same value as replaying, index and all.
    WorkspaceSnapshot stepwise = WorkspaceSnapshot::empty();
    for (const auto& event : events) reducer::reduce(stepwise, event);
    EXPECT_EQ(stepwise, first);
}

TEST(WorkspaceReducerFrameTest, SnapshotEqualityIgnoresTheCommandIndex) {
    const auto replayed = project();
    WorkspaceSnapshot copied = replayed;
    copied.commandIndex = WorkspaceCommandIndex{};
    EXPECT_EQ(copied, replayed);
    EXPECT_EQ(copied.hashValue(), replayed.hashValue());
    // And the copy without an index still answers the guard from its history.
    EXPECT_TRUE(reducer::historyContainsCommand(copied, cmd("command.seed")));
}

TEST(WorkspaceReducerFrameTest, ValidationLeavesTheSnapshotUntouched) {
    const auto before = project();
    auto snapshot = before;
    const Command create = Command::CreateWorkItemWithBlocker{
        .commandID = cmd(), .title = "New", .summary = "", .status = WorkStatus::blocked, .suggestedRecovery = "",
        .blockerKind = BlockerKind::review, .blockerReason = "R", .blockerOwnerID = std::nullopt};
    ASSERT_TRUE(reducer::validateBase(create, snapshot, context(2)).has_value());
    const Command refused = Command::DeleteWorkItems{.commandID = cmd(), .itemIDs = {wid("work.a"), wid("work.zz")}};
    ASSERT_FALSE(reducer::validateBase(refused, snapshot, context(3)).has_value());
    EXPECT_EQ(snapshot, before);
    EXPECT_EQ(snapshot.eventHistory.size(), before.eventHistory.size());
}

}  // namespace workspace_reducer_frame_tests
}  // namespace dovede

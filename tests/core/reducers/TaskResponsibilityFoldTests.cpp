/*
 * Checks how a project's event history is folded into the state that says which tasks exist, who
 * holds them and who created them. Small builders wrap payloads in envelopes, folded() turns a
 * list of envelopes into a starting state, and the tests compare single transitions, strict folds
 * and the lenient historical fold with exact states or violations. Order inside a history matters,
 * since each event is judged against the state left by the ones before it. The last tests build a
 * state directly from active items, or copy and trim tasks between states, without replaying a
 * history.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/reducers/TaskResponsibilityFold.hpp"

namespace dovede {

// Failures read as their sentence.
void PrintTo(const TaskResponsibilityInvariantViolation& violation, std::ostream* os) {
    *os << violation.errorDescription();
}

namespace task_responsibility_fold_tests {

using E = WorkspaceEvent;
using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;
using Fold = TaskResponsibilityFold::Result;
using R = TaskResponsibility;
using V = TaskResponsibilityInvariantViolation;

// The mode decides what a claim means in the expectations below. On a personal board a task is
// claimed by the actor who created or loaded it; on a collective board it starts unclaimed and
// needs a claim event.
const auto personal = ProjectBoardMode::personal;
const auto collective = ProjectBoardMode::collective;
// The parse result is dereferenced at once, so these literals have to stay well-formed UUIDs.
const UUID alice = *UUID::parse("00000000-0000-0000-0000-00000000000A");
const UUID bob = *UUID::parse("00000000-0000-0000-0000-00000000000B");
const UUID workspace = *UUID::parse("10000000-0000-0000-0000-000000000000");
const UUID project = *UUID::parse("20000000-0000-0000-0000-000000000000");
const Instant at = Instant::fromReferenceSeconds(801144000);
// Each envelope built below reuses this identifier, the command identifier and the instant, so
// only the position in the list orders a history.
const WorkspaceEventID eventID("event.1");
const WorkspaceCommandID commandID("command.1");

// The default status matches the default in active(), so a test that leaves both out still
// compares backlog with backlog.
WorkItem item(const char* id, WorkStatus status = WorkStatus::backlog) {
    WorkItem out;
    out.id = WorkItemID(id);
    out.title = id;
    out.status = status;
    return out;
}
// Repeated identifiers are kept as given. The duplicate cases need that: items({"a", "b", "a"})
// yields three records, two of them for a.
std::vector<WorkItem> items(std::initializer_list<const char*> ids) {
    std::vector<WorkItem> out;
    for (const char* id : ids) out.push_back(item(id));
    return out;
}

// The fold reads only the actor, the event type text and the payload; the rest is filler.
SharedWorkspaceEventEnvelope envelope(WorkspaceEvent payload, std::optional<UUID> actor, std::string eventType) {
    return SharedWorkspaceEventEnvelope(1, 1, eventID, commandID, workspace, project, actor, std::move(eventType), at,
                                        std::move(payload));
}
// The actor has no default here, because a load on a personal board makes that actor the holder of
// each loaded task and tests must choose it deliberately.
SharedWorkspaceEventEnvelope load(std::vector<WorkItem> workItems, std::optional<UUID> actor) {
    return envelope(E::WorkspaceLoaded{eventID, commandID, at, {}, std::move(workItems), {}}, actor,
                    "workspaceLoaded");
}
SharedWorkspaceEventEnvelope create(WorkItem created, std::optional<UUID> actor) {
    return envelope(E::WorkItemCreated{eventID, commandID, at, std::move(created)}, actor, "workItemCreated");
}
// Alice is the default actor for deletions even when someone else created the task, so a deletion
// by her does not show who holds it.
SharedWorkspaceEventEnvelope remove(std::vector<WorkItem> removed, std::optional<UUID> actor = alice) {
    return envelope(E::WorkItemsDeleted{eventID, commandID, at, std::move(removed)}, actor, "workItemsDeleted");
}
SharedWorkspaceEventEnvelope clearCompleted(std::vector<WorkItem> removed, std::optional<UUID> actor = alice) {
    return envelope(E::CompletedWorkItemsDeleted{eventID, commandID, at, std::move(removed)}, actor,
                    "completedWorkItemsDeleted");
}
SharedWorkspaceEventEnvelope restore(std::vector<WorkItem> restored, std::optional<UUID> actor = alice) {
    return envelope(E::WorkItemsRestored{eventID, commandID, at, std::move(restored)}, actor, "workItemsRestored");
}
SharedWorkspaceEventEnvelope claim(const char* id, std::optional<UUID> actor) {
    return envelope(E::WorkItemClaimed{eventID, commandID, at, WorkItemID(id)}, actor, "workItemClaimed");
}
// Unlike a claim, a release carries its reason, and the reason decides which actor is acceptable:
// the claimant for selfReleased, somebody else for ownerReleased.
SharedWorkspaceEventEnvelope release(const char* id, WorkItemReleaseReason reason, std::optional<UUID> actor) {
    return envelope(E::WorkItemReleased{eventID, commandID, at, WorkItemID(id), reason, std::nullopt}, actor,
                    "workItemReleased");
}
SharedWorkspaceEventEnvelope move(const char* id, WorkStatus status, std::optional<UUID> actor = alice) {
    return envelope(E::ItemMoved{eventID, commandID, at, WorkItemID(id), status}, actor, "itemMoved");
}
// Only the status reaches the expected states; the title, summary and the remaining fields are
// placeholders.
SharedWorkspaceEventEnvelope details(const char* id, WorkStatus status) {
    return envelope(E::WorkItemDetailsUpdated{eventID, commandID, at, WorkItemID(id), "t", "s", status, "", {}},
                    alice, "workItemDetailsUpdated");
}
// A cleared blocker has no bearing on responsibility. It is built without an actor as well, so a
// fold that demanded an actor for such events would fail the test that uses it.
SharedWorkspaceEventEnvelope unrelated(const char* id) {
    return envelope(E::BlockerCleared{eventID, commandID, at, WorkItemID(id)}, std::nullopt, "blockerCleared");
}

// Builds a starting state with the strict fold. A history that breaks a rule is recorded as a test
// failure, and the caller then goes on with the empty state, because this function must return a
// value and so cannot use a macro that returns early.
TaskResponsibilityState folded(ProjectBoardMode mode, const Envelopes& history) {
    auto state = TaskResponsibilityFold::fold(mode, history, TaskResponsibilityState::empty());
    if (!state) ADD_FAILURE() << "history does not fold: " << state.error().errorDescription();
    return state.value_or(TaskResponsibilityState::empty());
}

using L = TaskResponsibilityState::Lifecycle;
// Shortens the expected lifecycle of an existing task: who holds it together with its last known
// status.
L active(R responsibility, WorkStatus status = WorkStatus::backlog) { return L::active(responsibility, status); }

// Each row folds a valid history and then applies one faulty envelope. Several rows break more
// than one rule at once to pin the order of the checks. A release without an actor for an unknown
// task on a personal board reports the board mode; the same kind of gap on a collective board
// reports the missing actor; only then does the unknown task count.
TEST(TaskResponsibilityFold, ViolationsNameTheFirstFault) {
    const auto WR = WorkItemReleaseReason::selfReleased;
    const auto OR = WorkItemReleaseReason::ownerReleased;
    struct Case {
        const char* name;
        ProjectBoardMode mode;
        Envelopes history;
        SharedWorkspaceEventEnvelope envelope;
        V expected;
        const char* sentence;
        // Set for a single row, the restore of an active task on a personal board. The other rows
        // must be refused by the lenient fold with the same violation as the strict one.
        bool lenientAccepts = false;  // the historical fold accepts it
    };
    // List payloads are judged for repeats before existence: deleting {x, x} reports a duplicate
    // although x is unknown, while deleting {a, x} with a active reports x as unknown. Deletion
    // does not free an identifier either. After create a and delete a, a second create is a
    // duplicate, a claim or release finds the task inactive, and only a restore may bring it back.
    const Case cases[] = {
        {"second load", personal, {load({}, alice)}, load({}, alice), V::workspaceLoadedAfterLifecycleStarted(),
         "Responsibility history contains a workspace load after task lifecycle began."},
        {"load after a task that is now deleted", collective, {create(item("a"), alice), remove(items({"a"}))},
         load({}, alice), V::workspaceLoadedAfterLifecycleStarted(),
         "Responsibility history contains a workspace load after task lifecycle began."},
        {"load names a task twice", collective, {}, load(items({"a", "b", "a"}), alice),
         V::duplicateTask(WorkItemID("a")), "Responsibility history creates task a more than once."},
        {"personal load without actor", personal, {}, load(items({"a"}), std::nullopt),
         V::missingActor("workspaceLoaded", WorkItemID("a")),
         "Responsibility event workspaceLoaded for a has no authenticated actor."},
        {"create again after delete", collective, {create(item("a"), alice), remove(items({"a"}))},
         create(item("a"), alice), V::duplicateTask(WorkItemID("a")),
         "Responsibility history creates task a more than once."},
        {"personal create without actor", personal, {}, create(item("a"), std::nullopt),
         V::missingActor("workItemCreated", WorkItemID("a")),
         "Responsibility event workItemCreated for a has no authenticated actor."},
        {"delete names an unknown task twice", collective, {}, remove(items({"x", "x"})),
         V::duplicateTask(WorkItemID("x")), "Responsibility history creates task x more than once."},
        {"delete of active then unknown", collective, {create(item("a"), alice)}, remove(items({"a", "x"})),
         V::unknownOrInactiveTask(WorkItemID("x")), "Responsibility history references missing or deleted task x."},
        {"clear of a deleted task", personal, {create(item("a"), alice), remove(items({"a"}))},
         clearCompleted(items({"a"})), V::unknownOrInactiveTask(WorkItemID("a")),
         "Responsibility history references missing or deleted task a."},
        {"restore of an active task", personal, {create(item("a"), alice)}, restore(items({"a"})),
         V::restoreWithoutPriorDelete(WorkItemID("a")), "Responsibility history restores task a without a prior deletion.",
         true},
        {"restore of an unknown task", collective, {}, restore(items({"z"})),
         V::restoreWithoutPriorDelete(WorkItemID("z")), "Responsibility history restores task z without a prior deletion."},
        {"restore names a task twice", collective, {create(item("a"), alice), remove(items({"a"}))},
         restore(items({"a", "a"})), V::duplicateTask(WorkItemID("a")),
         "Responsibility history creates task a more than once."},
        {"claim on a personal board", personal, {create(item("a"), alice)}, claim("a", alice),
         V::unsupportedEventForBoardMode("workItemClaimed", personal),
         "Responsibility event workItemClaimed is not valid for personal boards."},
        {"release on a personal board, before the actor test", personal, {}, release("a", WR, std::nullopt),
         V::unsupportedEventForBoardMode("workItemReleased", personal),
         "Responsibility event workItemReleased is not valid for personal boards."},
        {"claim without actor, before the task test", collective, {}, claim("a", std::nullopt),
         V::missingActor("workItemClaimed", WorkItemID("a")),
         "Responsibility event workItemClaimed for a has no authenticated actor."},
        {"claim of an unknown task", collective, {}, claim("a", alice), V::unknownOrInactiveTask(WorkItemID("a")),
         "Responsibility history references missing or deleted task a."},
        {"claim of a complete unclaimed task", collective, {create(item("a"), alice), move("a", WorkStatus::complete)},
         claim("a", bob), V::taskAlreadyComplete(WorkItemID("a")), "Completed task a cannot be claimed."},
        {"claim by the claimant", collective, {create(item("a"), alice), claim("a", alice)}, claim("a", alice),
         V::taskAlreadyClaimed(WorkItemID("a")), "Task a is already claimed."},
        {"release of an unclaimed task", collective, {create(item("a"), alice)}, release("a", WR, alice),
         V::taskNotClaimed(WorkItemID("a")), "Task a is not claimed."},
        {"owner release by the claimant", collective, {create(item("a"), alice), claim("a", alice)},
         release("a", OR, alice), V::invalidOwnerReleaseActor(WorkItemID("a")),
         "Owner release actor must be distinct from the claimant for a."},
        {"self release by someone else", collective, {create(item("a"), alice), claim("a", alice)},
         release("a", WR, bob), V::invalidSelfReleaseActor(WorkItemID("a")),
         "Self release actor does not match the claimant for a."},
        {"release of a deleted task", collective,
         {create(item("a"), alice), claim("a", alice), remove(items({"a"}))}, release("a", WR, alice),
         V::unknownOrInactiveTask(WorkItemID("a")), "Responsibility history references missing or deleted task a."},
    };
    // The row's name is added to the failure output, as the assertions below are shared by all
    // rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The history itself must fold cleanly, otherwise folded() reports the row before the
        // faulty envelope is tried.
        const auto prior = folded(c.mode, c.history);
        // A single transition and a fold over a one-element history must agree, so both go through
        // the same checks from the same prior state.
        for (const Fold& result : {TaskResponsibilityFold::transition(c.mode, prior, c.envelope),
                                   TaskResponsibilityFold::fold(c.mode, {c.envelope}, prior)}) {
            // Reading error() from a result that holds a state is undefined, so the test stops
            // here instead of going on to the comparisons.
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), c.expected);
            EXPECT_EQ(result.error().errorDescription(), c.sentence);
        }
        // The same envelope runs through the lenient fold, so a loosening that reaches beyond the
        // one marked row shows up at once.
        auto lenient = TaskResponsibilityFold::foldForHistoricalProjection(c.mode, {c.envelope}, prior);
        if (c.lenientAccepts) {
            EXPECT_TRUE(lenient);
        } else {
            // Comparing whole results covers both questions together: that the fold was refused,
            // and with which violation.
            EXPECT_EQ(lenient, Fold(std::unexpected(c.expected)));
        }
    }
    // The event type is copied as the server wrote it, and collective boards are named so.
    EXPECT_EQ(V::unsupportedEventForBoardMode("claim.v9", collective).errorDescription(),
              "Responsibility event claim.v9 is not valid for collective boards.");
    // The text comes from the envelope's event type and not from the payload's kind. The payload
    // is an ordinary claim, yet the sentence must name claim.v9.
    EXPECT_EQ(TaskResponsibilityFold::transition(personal, {}, envelope(E::WorkItemClaimed{eventID, commandID, at,
                                                                                           WorkItemID("a")},
                                                                        alice, "claim.v9"))
                  .error()
                  .errorDescription(),
              "Responsibility event claim.v9 is not valid for personal boards.");
}

// Follows three tasks on a personal board through load, creation, deletion, restoration and a
// details update, and checks that the holder stays the creator throughout.
TEST(TaskResponsibilityFold, PersonalBoardTasksBelongToTheirCreators) {
    // Task a is loaded in motion by Alice, deleted, then restored as complete, so the restored
    // record's status wins. Task b moves from backlog to waiting through the details update. Task
    // c is created by Bob and deleted by Alice, and stays deleted.
    auto state = folded(personal, {load({item("a", WorkStatus::inMotion), item("b")}, alice), create(item("c"), bob),
                                   remove(items({"a", "c"})), restore({item("a", WorkStatus::complete)}),
                                   details("b", WorkStatus::waiting)});
    EXPECT_EQ(state.lifecycles.at(WorkItemID("a")), active(R::claimed(alice), WorkStatus::complete));
    EXPECT_EQ(state.lifecycles.at(WorkItemID("b")), active(R::claimed(alice), WorkStatus::waiting));
    // The tombstone still names Bob although Alice deleted the task; on a personal board the claim
    // survives deletion.
    EXPECT_EQ(state.lifecycles.at(WorkItemID("c")), L::deleted(R::claimed(bob)));
    EXPECT_EQ(state.creators, (std::unordered_map<WorkItemID, UUID>{
                                  {WorkItemID("a"), alice}, {WorkItemID("b"), alice}, {WorkItemID("c"), bob}}));
    EXPECT_TRUE(state.didLoadWorkspace);
    EXPECT_TRUE(state.derivesOwnership());
    // The query answers only for active tasks, even though the tombstone for c still holds a
    // claim.
    EXPECT_EQ(state.responsibility(WorkItemID("c")), std::nullopt);
    EXPECT_EQ(state.creator(WorkItemID("c")), bob);  // deletion keeps the creator
    // Deleted tasks are left out, so c is absent here while its creator can still be looked up.
    EXPECT_EQ(state.owners(), (std::unordered_map<WorkItemID, UUID>{{WorkItemID("a"), alice}, {WorkItemID("b"), alice}}));
    EXPECT_EQ(state.responsibilities().size(), 2u);
}

// On a collective board holding a task and having created it are separate: claims and releases
// change the holder and leave the creators alone.
TEST(TaskResponsibilityFold, CollectiveBoardTasksAreTakenAndGivenBack) {
    const auto OR = WorkItemReleaseReason::ownerReleased;
    // Bob claims a and completes it, and Alice then releases it as owner, which is allowed because
    // she is not the claimant. Task b is created without an actor, claimed by Alice, deleted and
    // restored.
    auto state = folded(collective, {create(item("a"), alice), create(item("b"), std::nullopt), claim("a", bob),
                                     move("a", WorkStatus::complete), release("a", OR, alice), claim("b", alice),
                                     remove(items({"b"})), restore({item("b", WorkStatus::inMotion)})});
    // Completion blocks new claims but not a release, and the release leaves the status as it was.
    EXPECT_EQ(state.lifecycles.at(WorkItemID("a")), active(R::unclaimed(), WorkStatus::complete));
    // Deleting drops the claim, so the task comes back unclaimed.
    EXPECT_EQ(state.lifecycles.at(WorkItemID("b")), active(R::unclaimed(), WorkStatus::inMotion));
    // Task b is missing because its creation had no actor; the later claim by Alice does not make
    // her its creator.
    EXPECT_EQ(state.creators, (std::unordered_map<WorkItemID, UUID>{{WorkItemID("a"), alice}}));
    EXPECT_FALSE(state.didLoadWorkspace);

    // A collective load leaves every task unclaimed; without an actor nobody is a creator.
    auto loaded = folded(collective, {load(items({"x"}), std::nullopt)});
    EXPECT_EQ(loaded.lifecycles.at(WorkItemID("x")), active(R::unclaimed()));
    EXPECT_TRUE(loaded.creators.empty());
    EXPECT_TRUE(loaded.didLoadWorkspace);
}

// Moves and detail updates for unknown or deleted tasks are ignored rather than refused, unlike
// claims, releases and deletions of such tasks.
TEST(TaskResponsibilityFold, EventsOutsideResponsibilityChangeNothing) {
    // The start holds one claimed task and one tombstone, so the moves below meet an unknown task
    // as well as a deleted one.
    const auto start = folded(collective, {create(item("a"), alice), claim("a", alice), create(item("d"), bob),
                                           remove(items({"d"}))});
    for (const auto& e : {unrelated("a"), unrelated("nope"), move("nope", WorkStatus::complete),
                          move("d", WorkStatus::complete), details("nope", WorkStatus::blocked)}) {
        SCOPED_TRACE(e.eventType);
        // A result equals a plain state only when it holds a value, so this also proves that the
        // event was accepted.
        EXPECT_EQ(TaskResponsibilityFold::transition(collective, start, e), start);
    }
    EXPECT_EQ(TaskResponsibilityFold::fold(collective, {}, start), start);
    // With no events the board mode has no influence, and the prior state comes back whatever it
    // was.
    EXPECT_EQ(TaskResponsibilityFold::fold(personal, {}, TaskResponsibilityState::empty()),
              TaskResponsibilityState::empty());

    // An empty personal load without actor succeeds and empties the creators.
    auto empty = TaskResponsibilityFold::transition(personal, {}, load({}, std::nullopt));
    // A personal load needs an actor for the tasks it attributes. With no tasks there is nothing
    // to attribute, so the missing actor is not a violation, while the load still counts as done.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->didLoadWorkspace);
    EXPECT_TRUE(empty->lifecycles.empty());
}

// The third event fails because Alice already holds a. The fourth would fail as well, on the
// unknown task zzz, so the reported violation shows that folding ended at the third, and the
// result carries no state for the two events that had succeeded.
TEST(TaskResponsibilityFold, StopsAtTheFirstViolationWithoutPartialState) {
    auto result = TaskResponsibilityFold::fold(
        collective, {create(item("a"), alice), claim("a", alice), claim("a", bob), claim("zzz", bob)},
        TaskResponsibilityState::empty());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), V::taskAlreadyClaimed(WorkItemID("a")));
}

// Restores an active and a deleted task with one event, and compares the lenient fold with the
// strict one on both kinds of board.
TEST(TaskResponsibilityFold, LenientFoldAcceptsRestoringAnActiveTaskOnPersonalBoardsOnly) {
    // After this history a is active and b is deleted, so the restore that follows breaks the
    // strict rule for a only.
    const auto history = Envelopes{create(item("a"), alice), create(item("b"), alice), remove(items({"b"}))};
    const auto again = restore({item("a", WorkStatus::inMotion), item("b", WorkStatus::complete)});

    // The lenient fold must also take an ordinary history, here from a default state.
    auto personalState = TaskResponsibilityFold::foldForHistoricalProjection(personal, history, {});
    ASSERT_TRUE(personalState);
    auto lenient = TaskResponsibilityFold::foldForHistoricalProjection(personal, {again}, *personalState);
    ASSERT_TRUE(lenient);
    // The restore acts as an update of the active task: the status goes from backlog to inMotion
    // and Alice keeps the claim.
    EXPECT_EQ(lenient->lifecycles.at(WorkItemID("a")), active(R::claimed(alice), WorkStatus::inMotion));
    EXPECT_EQ(lenient->lifecycles.at(WorkItemID("b")), active(R::claimed(alice), WorkStatus::complete));
    // The strict fold refuses the whole event because of a, although restoring b alone would be
    // valid.
    EXPECT_EQ(TaskResponsibilityFold::fold(personal, {again}, *personalState).error(),
              V::restoreWithoutPriorDelete(WorkItemID("a")));
    // Leniency covers tasks the state already knows. A task never seen before is still refused.
    EXPECT_EQ(TaskResponsibilityFold::foldForHistoricalProjection(personal, {restore(items({"new"}))}, *personalState)
                  .error(),
              V::restoreWithoutPriorDelete(WorkItemID("new")));

    // The same history folds on a collective board, so the refusal below comes from the restore
    // and not from the setup.
    auto collectiveState = TaskResponsibilityFold::fold(collective, history, {});
    ASSERT_TRUE(collectiveState);
    EXPECT_EQ(TaskResponsibilityFold::foldForHistoricalProjection(collective, {again}, *collectiveState).error(),
              V::restoreWithoutPriorDelete(WorkItemID("a")));
}

// Seeding starts from a snapshot of active tasks plus maps of owners and creators instead of from
// a history.
TEST(TaskResponsibilityState, SeededFromActiveItemsAndOwners) {
    const std::unordered_map<WorkItemID, WorkItem> activeItems{{WorkItemID("a"), item("a", WorkStatus::blocked)},
                                                               {WorkItemID("b"), item("b")}};
    // The owners come before the creators. Both maps also name a task called gone that is not
    // among the active items, and those entries must be dropped.
    auto seeded = TaskResponsibilityState::seeded(
        activeItems, {{WorkItemID("a"), bob}, {WorkItemID("gone"), bob}},
        {{WorkItemID("b"), alice}, {WorkItemID("gone"), alice}});
    // Task a has an owner and is claimed by Bob; b has none and is unclaimed. Statuses come from
    // the items.
    EXPECT_EQ(seeded.lifecycles, (std::unordered_map<WorkItemID, L>{
                                     {WorkItemID("a"), active(R::claimed(bob), WorkStatus::blocked)},
                                     {WorkItemID("b"), active(R::unclaimed())}}));
    EXPECT_EQ(seeded.creators, (std::unordered_map<WorkItemID, UUID>{{WorkItemID("b"), alice}}));
    EXPECT_TRUE(seeded.didLoadWorkspace);
    EXPECT_TRUE(seeded.isSeeded);
    // A state folded on a personal board derives its owners, whereas a seeded one was handed them.
    EXPECT_FALSE(seeded.derivesOwnership());

    // A seeded board with tasks refuses a later load; an empty one accepts it.
    EXPECT_EQ(TaskResponsibilityFold::transition(collective, seeded, load({}, alice)).error(),
              V::workspaceLoadedAfterLifecycleStarted());
    // Seeding with no tasks leaves the load flag unset, which is what lets the first real load
    // through.
    auto emptySeed = TaskResponsibilityState::seeded({}, {}, {});
    EXPECT_FALSE(emptySeed.didLoadWorkspace);
    auto loaded = TaskResponsibilityFold::transition(collective, emptySeed, load(items({"a"}), alice));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isSeeded);  // a transition never changes how the state began
}

// Covers carrying active tasks from one state into another and then trimming the result to a
// wanted set.
TEST(TaskResponsibilityFold, RetainingTasks) {
    // The source offers one task to copy, one the target also knows and one deleted task.
    const auto source = folded(collective, {create(item("a"), alice), create(item("b"), std::nullopt),
                                            create(item("c"), bob), remove(items({"c"})), claim("a", bob)});
    auto target = folded(collective, {create(item("b"), bob), create(item("d"), bob), remove(items({"d"}))});
    target.creators.insert_or_assign(WorkItemID("e"), alice);

    const std::unordered_set<WorkItemID> wanted{WorkItemID("a"), WorkItemID("b"), WorkItemID("c"), WorkItemID("x")};
    // The first state is extended and the second is read. Only wanted tasks that are active in the
    // source and absent from the target are copied, each with its creator.
    auto extended = TaskResponsibilityFold::retainingActiveTasks(target, source, wanted);
    EXPECT_EQ(extended.lifecycles.at(WorkItemID("a")), active(R::claimed(bob)));  // copied in
    EXPECT_EQ(extended.creator(WorkItemID("a")), alice);
    EXPECT_EQ(extended.creator(WorkItemID("b")), bob);  // already known: left alone
    EXPECT_FALSE(extended.lifecycles.contains(WorkItemID("c")));  // deleted in the source
    EXPECT_FALSE(extended.lifecycles.contains(WorkItemID("x")));
    // Copying tasks says nothing about whether the target's workspace was loaded, so the flag
    // stays the target's.
    EXPECT_EQ(extended.didLoadWorkspace, target.didLoadWorkspace);

    // A copied task without a creator in the source loses any stale creator entry.
    auto stale = target;
    stale.creators.insert_or_assign(WorkItemID("b2"), alice);
    // The source knows b2 but no creator for it, so the copy has to remove Alice's entry instead
    // of leaving her credited with a task she is not known to have created.
    auto sourceWithB2 = folded(collective, {create(item("b2"), std::nullopt)});
    EXPECT_EQ(TaskResponsibilityFold::retainingActiveTasks(stale, sourceWithB2, {WorkItemID("b2")})
                  .creator(WorkItemID("b2")),
              std::nullopt);

    // Task b is active and not listed, so it goes together with its creator. The set filters
    // active tasks only.
    auto trimmed = TaskResponsibilityFold::retainingOnlyActiveTasks({WorkItemID("a"), WorkItemID("d")}, extended);
    EXPECT_EQ(trimmed.lifecycles.size(), 2u);  // a kept, d kept as a tombstone
    EXPECT_TRUE(trimmed.lifecycles.at(WorkItemID("d")).asDeleted());
    EXPECT_FALSE(trimmed.creators.contains(WorkItemID("b")));
    EXPECT_TRUE(trimmed.creators.contains(WorkItemID("d")));  // deleted tasks keep their creator

    auto none = TaskResponsibilityFold::retainingOnlyActiveTasks({}, extended);
    // With nothing listed the active a and b are gone and the tombstone for d remains, so
    // deletions stay known whatever the set holds.
    EXPECT_EQ(none.lifecycles.size(), 1u);
    EXPECT_TRUE(none.lifecycles.at(WorkItemID("d")).asDeleted());
}

}  // namespace task_responsibility_fold_tests
}  // namespace dovede

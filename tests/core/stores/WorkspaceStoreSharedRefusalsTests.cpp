/*
 * Checks which moves and creations a shared board refuses, and with which sentence. A single table
 * of moves feeds two tests: one asks the access store directly, the other sends each move through
 * dispatch and, where a card drop can express it, through moveItem, then looks at the error, the
 * writes and the selection. collectiveStore turns a table row into a store whose task, session and
 * responsibility state match it. The remaining tests cover creations and the situations in which
 * no rule applies. An empty refusal means the change is allowed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/SharedStoreFixture.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/access/AccessStore.hpp"

namespace dovede::testing {
namespace workspace_store_shared_refusals_tests {

// The sentences are compared whole, so new wording in the store has to be repeated here. Each
// belongs to a different rule, which lets a row show which rule decided.
const std::string syncing = "Task responsibility is still syncing. Try again shortly.";
const std::string network = "Shared workspace edits require network access.";
const std::string another = "This task is assigned to another member. Ask them or the project owner to release it first.";
const std::string takeFirst = "Take this task before moving it to Done.";
const std::string ownerOnly = "Only this task's owner can change it. Take the task to make it yours.";
// A claimant whose claim the table treats as lapsed, unlike a claim by the teammate.
const UUID departedUser = *UUID::parse("00000000-0000-0000-0000-0000000000dd");

// unknown and nobody are different: unknown means there is no record for the task, while nobody
// means a record that says it is unclaimed. The first is refused as still syncing, the second
// leaves the decision to the later rules.
enum class Holder { unknown, viewer, teammate, departed, nobody };
enum class Actor { viewer, projectOwner, signedOut };

// One task "task" moved between statuses on a collective board, judged for one actor.
struct MoveCase {
    const char* name;
    Holder holder;
    Actor actor;
    WorkStatus from;
    WorkStatus to;
    // Decides who may act as owner of an unclaimed task. The same move into Backlog is allowed
    // when the viewer created it and refused when the teammate did.
    std::optional<UUID> creator;
    std::optional<std::string> refusal;
};

// Fills the store in steps: the task in its starting status, then the session, then the
// responsibility state as one whole value.
std::unique_ptr<SharedStore> collectiveStore(StoreHarness& harness, const MoveCase& c) {
    WorkspaceSnapshot snapshot;
    snapshot.workItems.emplace(WorkItemID("task"), item("task", c.from));
    auto shared = std::make_unique<SharedStore>(harness, snapshot, ProjectBoardMode::collective,
                                                c.actor != Actor::signedOut);
    // The fixture's flag only says whether somebody is signed in, so the project owner's session
    // is put in its place afterwards.
    if (c.actor == Actor::projectOwner) servicesOf(*shared->store).account.setLoadedSession(sessionOf(projectOwnerUser, "own@example.com"));
    // The store's own state covers every task it was given; an unknown task has no record.
    TaskResponsibilityState state;
    // Marked as loaded even for an unknown holder, so that the refusal comes from the missing
    // record and not from a state that never arrived.
    state.didLoadWorkspace = true;
    if (c.holder == Holder::unknown) {
        shared->store->sharedBoard().setSharedTaskResponsibilityState(state);
        return shared;
    }
    // A departed holder is entered as an ordinary claim, just like the teammate. The store has to
    // find out by itself that the claim has lapsed.
    const auto responsibility = c.holder == Holder::viewer     ? TaskResponsibility::claimed(viewerUser)
                                : c.holder == Holder::teammate ? TaskResponsibility::claimed(teammateUser)
                                : c.holder == Holder::departed ? TaskResponsibility::claimed(departedUser)
                                                               : TaskResponsibility::unclaimed();
    // The record carries the same starting status as the task in the snapshot, so both sources
    // agree on where the move begins.
    state.lifecycles.emplace(WorkItemID("task"), TaskResponsibilityState::Lifecycle::active(responsibility, c.from));
    if (c.creator) state.creators.emplace(WorkItemID("task"), *c.creator);
    shared->store->sharedBoard().setSharedTaskResponsibilityState(state);
    return shared;
}

std::vector<MoveCase> moveCases() {
    using S = WorkStatus;
    // Order matters, since the first matching rule decides. A signed-out actor with an unknown
    // task hears that it is syncing, not that network access is needed, because row 1 comes before
    // row 2. Likewise a teammate's task moved to Done names the other member, because row 3 comes
    // before row 7.
    return {
        // Row 1: no responsibility record, whoever asks.
        {"unknown task", Holder::unknown, Actor::viewer, S::backlog, S::inMotion, {}, syncing},
        {"unknown task, signed out", Holder::unknown, Actor::signedOut, S::backlog, S::inMotion, {}, syncing},
        // Row 2: known responsibility, nobody signed in.
        {"signed out", Holder::nobody, Actor::signedOut, S::backlog, S::inMotion, {}, network},
        // Row 3: a claim.
        {"own claim anywhere", Holder::viewer, Actor::viewer, S::inMotion, S::complete, {}, std::nullopt},
        {"own claim back to backlog", Holder::viewer, Actor::viewer, S::inMotion, S::backlog, {}, std::nullopt},
        {"another's claim, same lane", Holder::teammate, Actor::viewer, S::inMotion, S::blocked, {}, another},
        {"another's claim, to Done", Holder::teammate, Actor::viewer, S::inMotion, S::complete, {}, another},
        // Row 4: reopening a task whose claimant left.
        {"lapsed reopened by a member", Holder::departed, Actor::viewer, S::complete, S::inMotion, {viewerUser},
         ownerOnly},
        {"lapsed reopened by the project owner", Holder::departed, Actor::projectOwner, S::complete, S::inMotion, {},
         std::nullopt},
        {"lapsed reopened into backlog by the project owner", Holder::departed, Actor::projectOwner, S::complete,
         S::waiting, {}, std::nullopt},
        // Row 5: within a lane or into Backlog, the owner only.
        {"unclaimed, own creation, into backlog", Holder::nobody, Actor::viewer, S::inMotion, S::waiting, {viewerUser},
         std::nullopt},
        {"unclaimed, another's creation, into backlog", Holder::nobody, Actor::viewer, S::inMotion, S::waiting,
         {teammateUser}, ownerOnly},
        {"unclaimed, no creator, within backlog", Holder::nobody, Actor::viewer, S::backlog, S::needsDecision, {},
         ownerOnly},
        {"unclaimed, no creator, project owner within backlog", Holder::nobody, Actor::projectOwner, S::backlog,
         S::needsDecision, {}, std::nullopt},
        {"lapsed, within in progress", Holder::departed, Actor::viewer, S::inMotion,
         S::blocked, {teammateUser}, ownerOnly},
        // Row 6: into In Progress from another lane.
        {"unclaimed into in progress", Holder::nobody, Actor::viewer, S::backlog, S::inMotion, {teammateUser},
         std::nullopt},
        {"lapsed into in progress", Holder::departed, Actor::viewer, S::backlog, S::blocked, {}, std::nullopt},
        // Row 7: into Done from another lane.
        {"unclaimed into done", Holder::nobody, Actor::viewer, S::backlog, S::complete, {viewerUser}, takeFirst},
        {"lapsed from in progress into done", Holder::departed, Actor::viewer, S::inMotion, S::complete, {}, takeFirst},
    };
}

TEST(WorkspaceStoreSharedRefusals, MovesOnACollectiveBoardFollowTheFirstRuleThatApplies) {
    for (const auto& c : moveCases()) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        auto shared = collectiveStore(harness, c);
        auto& store = *shared->store;
        EXPECT_EQ(store.access().sharedResponsibilityRefusal(WorkItemID("task"), c.from, c.to), c.refusal);
        // A whole command answers the same through its status change.
        const WorkspaceCommand move(WorkspaceCommand::MoveItem{WorkspaceCommandID("command.move"), WorkItemID("task"), c.to});
        // The command holds only the target status, so the store has to supply the starting status
        // from its own state to reach the same answer.
        EXPECT_EQ(store.access().sharedResponsibilityRefusal(move), c.refusal);
    }
}

// A card drop and a move command are judged by the same one check: the same sentence, the
// same write, and a refused move leaves the selection and the composer alone.
TEST(WorkspaceStoreSharedRefusals, MoveItemAndDispatchRefuseTheSameMovesWithTheSameSentence) {
    std::size_t laneMoves = 0;
    for (const auto& c : moveCases()) {
        SCOPED_TRACE(c.name);
        const WorkspaceCommand move(WorkspaceCommand::MoveItem{WorkspaceCommandID("command.move"), WorkItemID("task"), c.to});
        {
            SCOPED_TRACE("dispatch");
            // Each route gets its own harness and store, because an accepted dispatch leaves a
            // write behind that would spoil the count for the card move.
            StoreHarness harness;
            auto shared = collectiveStore(harness, c);
            shared->store->dispatch(move);
            EXPECT_EQ(shared->store->lastError(), c.refusal);
            EXPECT_EQ(shared->sync->writes.size(), c.refusal ? 0u : 1u);
        }
        // A lane move sends the lane's own status; the cases that move to it are run as
        // card moves too.
        if (lane(c.from) == lane(c.to) || defaultStatus(lane(c.to)) != c.to) continue;
        // Backlog to blocked does not get here: a drop on that lane asks for inMotion, so moveItem
        // cannot express it. Backlog to inMotion does.
        ++laneMoves;
        SCOPED_TRACE("moveItem");
        StoreHarness harness;
        auto shared = collectiveStore(harness, c);
        auto& store = *shared->store;
        // Opened beforehand so that its closing can be observed. An accepted move closes the
        // composer and selects the task; a refused one leaves it open with nothing selected.
        store.selection().openTaskCreator(WorkLane::backlog);
        store.editing().moveItem(WorkItemID("task"), lane(c.to));
        EXPECT_EQ(store.lastError(), c.refusal);
        EXPECT_EQ(shared->sync->writes.size(), c.refusal ? 0u : 1u);
        EXPECT_EQ(store.selection().isCreatingTask(), c.refusal.has_value());
        EXPECT_EQ(store.selection().selectedItemID(), c.refusal ? std::nullopt : std::optional(WorkItemID("task")));
    }
    // Guards against a change in the table or the lanes that would make the loop skip its card
    // moves and still pass.
    EXPECT_GE(laneMoves, 5u);
}

TEST(WorkspaceStoreSharedRefusals, CreationOnACollectiveBoardIsRefusedOnlyIntoDone) {
    struct Case {
        ProjectBoardMode mode;
        bool signedIn;
        WorkStatus status;
        std::optional<std::string> refusal;
    };
    // All three conditions are needed for a refusal: a collective board, a signed-in user and a
    // status in Done. Dropping the session or making the board personal lifts it for the same
    // status.
    const std::vector<Case> cases{
        {ProjectBoardMode::collective, true, WorkStatus::complete, takeFirst},
        {ProjectBoardMode::collective, true, WorkStatus::blocked, std::nullopt},
        {ProjectBoardMode::collective, true, WorkStatus::inMotion, std::nullopt},
        {ProjectBoardMode::collective, true, WorkStatus::backlog, std::nullopt},
        {ProjectBoardMode::collective, false, WorkStatus::complete, std::nullopt},
        {ProjectBoardMode::personal, true, WorkStatus::complete, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.status)) + (c.signedIn ? " signed in" : " signed out"));
        StoreHarness harness;
        SharedStore shared(harness, WorkspaceSnapshot{}, c.mode, c.signedIn);
        EXPECT_EQ(shared.store->access().sharedCreateRefusal(c.status), c.refusal);
        const WorkspaceCommand create(
            WorkspaceCommand::CreateWorkItem{WorkspaceCommandID("command.create"), "New", "", c.status, ""});
        // A new task has no responsibility record. If the move rules were applied to it, even a
        // creation in Backlog would be refused as still syncing.
        EXPECT_EQ(shared.store->access().sharedResponsibilityRefusal(create), c.refusal) << "judged as a creation only";
    }
}

TEST(WorkspaceStoreSharedRefusals, PersonalBoardsLocalProjectsAndStatuslessCommandsAreNeverRefused) {
    for (const auto board : {std::optional(ProjectBoardMode::personal), std::optional<ProjectBoardMode>()}) {
        StoreHarness harness;
        SharedStore shared(harness, WorkspaceSnapshot{}, board.value_or(ProjectBoardMode::personal), false);
        // Without a binding the project is local; the board mode given to the constructor then no
        // longer matters.
        if (!board) shared.store->setSharedProjectBindings({});
        // An unknown task moved to Done by nobody signed in would be refused on a collective
        // board, so this shows that the rules are not consulted at all.
        EXPECT_EQ(shared.store->access().sharedResponsibilityRefusal(WorkItemID("unknown"), WorkStatus::backlog,
                                                            WorkStatus::complete),
                  std::nullopt);
    }
    StoreHarness harness;
    WorkspaceSnapshot snapshot;
    snapshot.workItems.emplace(WorkItemID("task"), item("task", WorkStatus::backlog));
    SharedStore shared(harness, snapshot, ProjectBoardMode::collective, false);
    // The rules judge changes of status, and this command carries none.
    const WorkspaceCommand rename(
        WorkspaceCommand::UpdateWorkItemText{WorkspaceCommandID("command.text"), WorkItemID("task"), "Renamed", ""});
    EXPECT_EQ(shared.store->access().sharedResponsibilityRefusal(rename), std::nullopt)
        << "no status change, even with nothing known and nobody signed in";
}

}  // namespace workspace_store_shared_refusals_tests
}  // namespace dovede::testing

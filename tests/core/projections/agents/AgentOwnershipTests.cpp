/*
 * Checks how ownership of a task is worked out from a board's records, and which commands,
 * decisions and controls follow from it. Builders turn literal ids into a responsibility state, a
 * snapshot and an ownership basis, and the tests then change one part at a time and compare the
 * answers. The central distinction is between owns, which is a plain yes or no, and
 * knownOwnership, which can also say nullopt when the records do not settle the question. The
 * tests share only constants and builders that return fresh values, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "AgentBoardFixtures.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/projections/agents/AgentOwnership.hpp"

namespace dovede {
namespace agent_ownership_tests {

using namespace testing;
using namespace dovede::testing::snapshots;
// Named outright: a batch may also hold the store tests' helpers of the same name.
using dovede::testing::snapshots::SnapshotBuilder;
using namespace testing::agents;
namespace Ownership = AgentOwnership;

// Each parse result is dereferenced at once, so these literals must stay well formed. The ids
// differ in the last digit only. The first two are active members, the third is the project owner,
// and the fourth is left out of members() on purpose, to play a claimant who is gone.
const UUID me = *UUID::parse("aaaaaaaa-0000-4000-8000-000000000001");
const UUID other = *UUID::parse("aaaaaaaa-0000-4000-8000-000000000002");
const UUID projectOwner = *UUID::parse("aaaaaaaa-0000-4000-8000-000000000003");
const UUID departed = *UUID::parse("aaaaaaaa-0000-4000-8000-000000000004");

// Gives each listed task an active lifecycle in motion, claimed by the paired account or unclaimed
// when that is nullopt. Creators are a separate map because ownership falls back to them, so a
// task left out of it has no recorded creator. A repeated task id would keep its first entry,
// since emplace does not overwrite.
TaskResponsibilityState claims(std::vector<std::pair<std::string, std::optional<UUID>>> tasks,
                               std::unordered_map<WorkItemID, UUID> creators = {}) {
    TaskResponsibilityState state;
    for (auto& [id, claimant] : tasks) {
        state.lifecycles.emplace(WorkItemID(id), TaskResponsibilityState::Lifecycle::active(
                                                     claimant ? TaskResponsibility::claimed(*claimant)
                                                              : TaskResponsibility::unclaimed(),
                                                     WorkStatus::inMotion));
    }
    state.creators = std::move(creators);
    state.didLoadWorkspace = true;
    return state;
}

// The departed id must stay out of this list: the fallback from claimant to creator, and from
// there to the project owner, is tested through its absence.
ProjectMembership members() { return ProjectMembership{{me, other}, projectOwner}; }

// Puts every id on the board as a task in motion, and marks the enrolled ones by giving them an
// agent work entry. Nothing checks that an enrolled id is also in ids, so a caller has to list it
// in both, as the calls below do.
WorkspaceSnapshot snapshotWith(std::vector<std::string> ids, std::vector<std::string> enrolled = {}) {
    SnapshotBuilder builder;
    for (const auto& id : ids) builder.add(task(id, WorkStatus::inMotion));
    WorkspaceSnapshot s = builder.build();
    for (const auto& id : enrolled) s.agentWorkByItemID.emplace(WorkItemID(id), work());
    return s;
}

// Supplies the same claims twice, once with the membership as the collective part and once as the
// folded state. Tests that need the claims to be unknown take this basis and reset the collective
// part. Recorded owners stay empty, so a collective answer cannot come from them.
AgentOwnershipBasis collectiveBasis(TaskResponsibilityState state) {
    AgentOwnershipBasis basis;
    basis.boardMode = ProjectBoardMode::collective;
    basis.collective = AgentOwnershipBasis::Collective{state, members()};
    basis.folded = state;
    return basis;
}

TEST(AgentOwnershipTests, OwnsAndKnownOwnershipAcrossBoards) {
    const auto snapshot = snapshotWith({"w.mine", "w.theirs", "w.departed", "w.nobody", "w.context", "w.deleted"});
    // Each id stands for one route through the rules. For example w.departed is claimed by someone
    // outside the membership and created by me, so it should fall to me, while w.nobody has no
    // claimant and was created by other.
    TaskResponsibilityState state =
        claims({{"w.mine", me}, {"w.theirs", other}, {"w.departed", departed}, {"w.nobody", std::nullopt},
                {"w.context", me}},
               {{WorkItemID("w.departed"), me}, {WorkItemID("w.nobody"), other}});
    // Added by hand because claims() builds active lifecycles only. The deleted one still carries
    // my claim, so the expected false shows that a claim on a deleted task gives no ownership.
    state.lifecycles.emplace(WorkItemID("w.deleted"),
                             TaskResponsibilityState::Lifecycle::deleted(TaskResponsibility::claimed(me)));

    AgentOwnershipBasis collective = collectiveBasis(state);
    // The task w.context is claimed by me as well, so the context-only mark alone must turn the
    // answer to false.
    collective.contextOnlyIDs = {WorkItemID("w.context")};
    AgentOwnershipBasis collectiveUnknown = collective;
    // Only the claims and membership go. The folded state remains, which shows that it cannot
    // stand in for them on a collective board.
    collectiveUnknown.collective.reset();

    // A personal board takes its owners from recordedOwners and leaves the collective part unset.
    // The folded state names just two tasks, so w.nobody has neither an owner nor a lifecycle
    // here, and w.context has an owner but no lifecycle.
    AgentOwnershipBasis personal;
    personal.boardMode = ProjectBoardMode::personal;
    personal.recordedOwners = {{WorkItemID("w.mine"), me}, {WorkItemID("w.theirs"), other}, {WorkItemID("w.context"), me}};
    personal.contextOnlyIDs = {WorkItemID("w.context")};
    personal.folded = claims({{"w.mine", me}, {"w.theirs", other}});
    // Both variants are made by removal: the first drops the fold, and the second starts from the
    // first and drops the board mode too. An unshared basis therefore lacks both.
    AgentOwnershipBasis personalUnfolded = personal;
    personalUnfolded.folded.reset();
    AgentOwnershipBasis unshared = personalUnfolded;
    unshared.boardMode.reset();

    struct Case {
        const char* name;
        // Held by reference, so the bases above must outlive the table. They are locals declared
        // earlier in the same scope and are destroyed after it.
        const AgentOwnershipBasis& basis;
        std::string task;
        std::optional<UUID> account;
        bool owns;
        std::optional<bool> known;
    };
    // The rows where owns and known disagree carry the point. Without a fold, w.mine is owned by
    // its recorded owner, yet known is nullopt, and w.theirs gives false with nullopt. The context
    // row on the personal board is known to be false although its task has no lifecycle, so the
    // context-only mark settles the matter without one.
    const std::vector<Case> cases{
        {"signed out", collective, "w.mine", std::nullopt, false, std::nullopt},
        {"unknown task", collective, "w.ghost", me, false, std::nullopt},
        {"collective claimant", collective, "w.mine", me, true, true},
        {"collective other's", collective, "w.theirs", me, false, false},
        {"claimant left: active creator", collective, "w.departed", me, true, true},
        {"nobody holds it: creator", collective, "w.nobody", other, true, true},
        {"nobody holds it: not the creator", collective, "w.nobody", me, false, false},
        {"context only", collective, "w.context", me, false, false},
        {"deleted lifecycle", collective, "w.deleted", me, false, std::nullopt},
        {"collective without claims", collectiveUnknown, "w.mine", me, false, std::nullopt},
        {"personal recorded", personal, "w.mine", me, true, true},
        {"personal other's", personal, "w.theirs", me, false, false},
        {"personal context", personal, "w.context", me, false, false},
        {"personal, no lifecycle", personal, "w.nobody", me, false, std::nullopt},
        {"personal without fold", personalUnfolded, "w.mine", me, true, std::nullopt},
        {"personal without fold, other's", personalUnfolded, "w.theirs", me, false, std::nullopt},
        {"unshared follows recorded owners", unshared, "w.mine", me, true, std::nullopt},
    };
    // Both functions get identical arguments in each row, so a difference between them comes from
    // their rules and not from the setup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ownership::owns(WorkItemID(c.task), c.account, snapshot, c.basis), c.owns);
        EXPECT_EQ(Ownership::knownOwnership(WorkItemID(c.task), c.account, snapshot, c.basis), c.known);
    }
    // The project owner holds a task whose claimant and creator are both gone.
    AgentOwnershipBasis ownerBasis = collectiveBasis(claims({{"w.departed", departed}}));
    EXPECT_TRUE(Ownership::owns(WorkItemID("w.departed"), projectOwner, snapshot, ownerBasis));
}

TEST(AgentOwnershipTests, TouchedItemIDsPerCommandKind) {
    SnapshotBuilder builder;
    // The link to w.1 is repeated so that the challenge row can show the result as a set: three
    // links give the two ids w.1 and w.2. This assumption is the only content of the snapshot,
    // because the other commands name their tasks themselves.
    builder.add(assumption("a.1", AssumptionState::operating(), {WorkItemID("w.1"), WorkItemID("w.2"), WorkItemID("w.1")}));
    const WorkspaceSnapshot snapshot = builder.build();
    const WorkspaceCommandID id("c.1");
    using C = WorkspaceCommand;
    using Set = std::unordered_set<WorkItemID>;
    // Builds the expected set from literals. Comparing sets leaves order out of the test, so a
    // caller of touchedItemIDs should not read an order into the result.
    const auto ids = [](std::initializer_list<const char*> raw) {
        Set set;
        for (const char* r : raw) set.insert(WorkItemID(r));
        return set;
    };
    C::UpdateWorkItemDependencies dependencies;
    dependencies.commandID = id;
    dependencies.itemID = WorkItemID("w.9");
    // Filled in so that the row means something: w.1 is named by the command but must not appear,
    // since only the task whose dependencies change counts as touched.
    dependencies.dependencyIDs = {WorkItemID("w.1")};
    C::DeleteWorkItems deletion;
    deletion.itemIDs = {WorkItemID("w.1"), WorkItemID("w.3"), WorkItemID("w.1")};
    C::LinkUnblockingTask link;
    link.itemID = WorkItemID("w.4");
    link.blockedItemID = WorkItemID("w.5");
    C::CreateAssumption create;
    create.linkedWorkItemIDs = {WorkItemID("w.6")};
    C::ChallengeAssumption challenge;
    challenge.assumptionID = AssumptionID("a.1");
    C::ResolveAssumption resolveMissing;
    // No such assumption is in the snapshot, so there are no links to read and the expected set is
    // empty.
    resolveMissing.assumptionID = AssumptionID("a.missing");
    C::ClearBlocker clear;
    clear.itemID = WorkItemID("w.7");
    C::AddAttachment attach;
    attach.itemID = WorkItemID("w.8");
    // This command and the next are left as constructed and expect an empty set, as neither yields
    // an existing task id here.
    C::CreateWorkItem createItem;
    C::ClearCompletedWorkItems clearCompleted;

    struct Case {
        const char* name;
        C command;
        Set touched;
    };
    const std::vector<Case> cases{
        {"dependencies: the task alone", dependencies, ids({"w.9"})},
        {"delete", deletion, ids({"w.1", "w.3"})},
        {"link unblocking", link, ids({"w.4", "w.5"})},
        {"create assumption", create, ids({"w.6"})},
        {"challenge: the assumption's tasks", challenge, ids({"w.1", "w.2"})},
        {"resolve a missing assumption", resolveMissing, {}},
        {"clear blocker", clear, ids({"w.7"})},
        {"attachment", attach, ids({"w.8"})},
        {"create", createItem, {}},
        {"clear completed", clearCompleted, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ownership::touchedItemIDs(c.command, snapshot), c.touched);
    }
}

TEST(AgentOwnershipTests, EnrolledTaskNotOwned) {
    // The task w.plain belongs to other but has no agent work, so it must not cause a refusal. The
    // ids w.b and w.a are both enrolled and both held by other, which makes two candidates for one
    // answer.
    const auto snapshot = snapshotWith({"w.b", "w.a", "w.mine", "w.plain"}, {"w.b", "w.a", "w.mine"});
    const auto basis = collectiveBasis(claims({{"w.a", other}, {"w.b", other}, {"w.mine", me}, {"w.plain", other}}));
    WorkspaceCommand::DeleteWorkItems both;
    // With w.b listed ahead of w.a, the expected w.a shows that the answer goes by identifier text
    // and not by the order in the command, so the same command gives the same task each time.
    both.itemIDs = {WorkItemID("w.mine"), WorkItemID("w.b"), WorkItemID("w.a"), WorkItemID("w.plain")};
    EXPECT_EQ(Ownership::enrolledTaskNotOwned(me, both, snapshot, basis), WorkItemID("w.a"));
    WorkspaceCommand::DeleteWorkItems mine;
    // One task is mine and the other is not enrolled, so nothing is left to report.
    mine.itemIDs = {WorkItemID("w.mine"), WorkItemID("w.plain")};
    EXPECT_EQ(Ownership::enrolledTaskNotOwned(me, mine, snapshot, basis), std::nullopt);
    // Unknown ownership lets the command through; a local project refuses nothing.
    AgentOwnershipBasis unknown = basis;
    unknown.collective.reset();
    EXPECT_EQ(Ownership::enrolledTaskNotOwned(me, both, snapshot, unknown), std::nullopt);
    // With no account nobody can be called a non-owner, so the answer is nullopt and not the first
    // enrolled task.
    EXPECT_EQ(Ownership::enrolledTaskNotOwned(std::nullopt, both, snapshot, basis), std::nullopt);
    // No board mode is set, which marks the project as local. The recorded owner of w.a is other,
    // so the result shows that such a record is not enough to refuse.
    AgentOwnershipBasis local;
    local.recordedOwners = {{WorkItemID("w.a"), other}};
    EXPECT_EQ(Ownership::enrolledTaskNotOwned(me, both, snapshot, local), std::nullopt);
}

TEST(AgentOwnershipTests, MayDecideAssumption) {
    SnapshotBuilder builder;
    builder.add(task("w.mine", WorkStatus::inMotion)).add(task("w.theirs", WorkStatus::inMotion));
    auto linkedToTheirs = assumption("a.theirs", AssumptionState::operating(), {WorkItemID("w.theirs")});
    auto linkedToMine = assumption("a.mine", AssumptionState::operating(), {WorkItemID("w.theirs"), WorkItemID("w.mine")});
    auto unlinked = assumption("a.none", AssumptionState::operating(), {});
    // Three of the assumptions are copies of the unlinked one with a new id and at most one person
    // field changed. As a.none itself is refused further down, authored and affecting must each
    // owe their permission to that one field.
    auto authored = unlinked;
    authored.id = AssumptionID("a.authored");
    authored.createdBy = PersonID("p.me");
    auto affecting = unlinked;
    affecting.id = AssumptionID("a.affecting");
    affecting.affectedPersonIDs = {PersonID("p.me")};
    // The task w.gone is in neither the snapshot nor the claims. Together with w.theirs, which is
    // clearly not mine, it leaves the answer open instead of negative.
    auto deletedLink = assumption("a.deleted", AssumptionState::operating(), {WorkItemID("w.theirs"), WorkItemID("w.gone")});
    builder.add(linkedToTheirs).add(linkedToMine).add(unlinked).add(authored).add(affecting).add(deletedLink);
    const auto snapshot = builder.build();
    const auto state = claims({{"w.mine", me}, {"w.theirs", other}});
    const std::optional<AgentOwnershipBasis::Collective> collective = AgentOwnershipBasis::Collective{state, members()};
    const std::optional<PersonID> person = PersonID("p.me");
    // The defaults describe the strict case: a collective board, a known person and known claims.
    // Each call then relaxes one of them. A nullopt basis falls back to the known claims, so this
    // helper cannot express missing claims, and the last check calls the function directly for
    // that reason.
    const auto decide = [&](const char* id, std::optional<ProjectBoardMode> mode = ProjectBoardMode::collective,
                            std::optional<PersonID> who = PersonID("p.me"),
                            const std::optional<AgentOwnershipBasis::Collective>& basis = std::nullopt) {
        return Ownership::mayDecideAssumption(AssumptionID(id), snapshot, who, me, mode, basis ? basis : collective);
    };
    EXPECT_TRUE(decide("a.theirs", ProjectBoardMode::personal));
    EXPECT_TRUE(decide("a.theirs", std::nullopt));
    EXPECT_TRUE(decide("a.unknown"));
    EXPECT_TRUE(decide("a.theirs", ProjectBoardMode::collective, std::nullopt));
    EXPECT_TRUE(decide("a.authored"));
    EXPECT_TRUE(decide("a.affecting"));
    EXPECT_FALSE(decide("a.theirs"));
    EXPECT_FALSE(decide("a.none"));
    // One owned link is enough, although w.theirs is linked first.
    EXPECT_TRUE(decide("a.mine"));
    EXPECT_TRUE(decide("a.deleted"));  // a linked task without a lifecycle cannot be judged
    EXPECT_TRUE(Ownership::mayDecideAssumption(AssumptionID("a.theirs"), snapshot, person, me,
                                               ProjectBoardMode::collective, std::nullopt));
}

TEST(AgentOwnershipTests, StopAndReopenControls) {
    const auto snapshot = snapshotWith({"w.1"}, {"w.1"});
    // There is no folded state, and the first test shows that knownOwnership is nullopt for such a
    // basis. The expected true answers below therefore rest on the recorded owner.
    AgentOwnershipBasis basis;
    basis.boardMode = ProjectBoardMode::personal;
    basis.recordedOwners = {{WorkItemID("w.1"), me}};
    // This viewer and the next differ in the last flag alone, so a different answer for them can
    // come from nothing else. The third has the flag set but is another account.
    const AgentViewer grounded{AgentViewer::Account{me, PersonID("p.me"), true}};
    const AgentViewer guessed{AgentViewer::Account{me, PersonID("p.me"), false}};
    const AgentViewer someoneElse{AgentViewer::Account{other, PersonID("p.o"), true}};
    const AgentViewer signedOut{};

    // A row that meets every condition for stopping: in progress, with a running attempt, and
    // stale. The variants below are copies, each altered in the part its check is about, so a new
    // required field belongs here.
    AgentTaskProjection stale;
    stale.id = WorkItemID("w.1");
    stale.lane = WorkLane::inProgress;
    stale.work = running(work());
    stale.ownerState = AgentOwnerState{AgentOwnerState::Stale{t(0), std::nullopt}};
    // Still stale by owner state, but its attempt has ended, so there is nothing left to stop.
    AgentTaskProjection staleFinished = stale;
    staleFinished.work = finished(work(), AgentAttemptOutcome::succeeded);
    AgentTaskProjection working = stale;
    working.ownerState = AgentOwnerState{AgentOwnerState::Working{}};
    // Moves both the lane and the owner state, since reopening needs the two to agree. The next
    // three variants start from this one and spoil the completion time, the lane and the owner
    // state in turn.
    AgentTaskProjection doneTask = stale;
    doneTask.lane = WorkLane::done;
    doneTask.ownerState = AgentOwnerState{AgentOwnerState::Done{t(0)}};
    AgentTaskProjection doneNoTime = doneTask;
    doneNoTime.ownerState = AgentOwnerState{AgentOwnerState::Done{std::nullopt}};
    AgentTaskProjection doneOutsideLane = doneTask;
    doneOutsideLane.lane = WorkLane::inProgress;
    AgentTaskProjection needsYou = doneTask;
    needsYou.ownerState = AgentOwnerState{AgentOwnerState::NeedsYou{}};
    const auto ready = AgentBoardAvailability::ready();

    EXPECT_TRUE(Ownership::canStop(stale, ready, grounded, snapshot, basis));
    EXPECT_FALSE(Ownership::canStop(stale, ready, guessed, snapshot, basis));
    // Shows that the refusal above is not about ownership: the guessed account does own the task,
    // and only its flag keeps the control away.
    EXPECT_TRUE(Ownership::owns(stale.id, guessed.authUserID(), snapshot, basis));
    EXPECT_FALSE(Ownership::canStop(stale, ready, someoneElse, snapshot, basis));
    EXPECT_FALSE(Ownership::canStop(stale, ready, signedOut, snapshot, basis));
    EXPECT_FALSE(Ownership::canStop(staleFinished, ready, grounded, snapshot, basis));
    EXPECT_FALSE(Ownership::canStop(working, ready, grounded, snapshot, basis));
    EXPECT_TRUE(Ownership::canReopen(doneTask, ready, grounded, snapshot, basis));
    EXPECT_FALSE(Ownership::canReopen(doneTask, ready, guessed, snapshot, basis));
    EXPECT_FALSE(Ownership::canReopen(doneNoTime, ready, grounded, snapshot, basis));
    EXPECT_FALSE(Ownership::canReopen(doneOutsideLane, ready, grounded, snapshot, basis));
    EXPECT_FALSE(Ownership::canReopen(needsYou, ready, grounded, snapshot, basis));
    // The viewer and the rows are the ones accepted above, so availability is the only cause of
    // refusal. A new state other than ready should be added to this list.
    for (const auto& availability : {AgentBoardAvailability::loading(), AgentBoardAvailability::updateRequired(),
                                     AgentBoardAvailability::accessRevoked(), AgentBoardAvailability::unavailable("x")}) {
        EXPECT_FALSE(Ownership::canStop(stale, availability, grounded, snapshot, basis));
        EXPECT_FALSE(Ownership::canReopen(doneTask, availability, grounded, snapshot, basis));
    }
}

TEST(AgentOwnershipTests, SupportedActionsPerRowKind) {
    SnapshotBuilder builder;
    for (const char* id : {"w.mine", "w.theirs", "w.plain", "w.context"}) builder.add(task(id, WorkStatus::inMotion));
    // The linked pairs matter: a.mine joins my enrolled task with one that has no agent work,
    // while a.split joins it with an enrolled task of other. The first is expected to give an
    // action and the second is not.
    builder.add(assumption("a.mine", AssumptionState::operating(), {WorkItemID("w.mine"), WorkItemID("w.plain")}))
        .add(assumption("a.split", AssumptionState::operating(), {WorkItemID("w.mine"), WorkItemID("w.theirs")}))
        .add(assumption("a.plain", AssumptionState::operating(), {WorkItemID("w.plain")}))
        .add(assumption("a.context", AssumptionState::operating(), {WorkItemID("w.context")}));
    const auto snapshot = builder.build();
    std::unordered_map<WorkItemID, AgentWorkState> agentWork{
        {WorkItemID("w.mine"), work()}, {WorkItemID("w.theirs"), work()}, {WorkItemID("w.context"), work()}};
    AgentOwnershipBasis basis;
    basis.boardMode = ProjectBoardMode::personal;
    basis.recordedOwners = {{WorkItemID("w.mine"), me},
                            {WorkItemID("w.theirs"), other},
                            {WorkItemID("w.plain"), me},
                            {WorkItemID("w.context"), me}};
    basis.contextOnlyIDs = {WorkItemID("w.context")};
    // The kind is blocker for every row, including those that refer to an assumption, so the
    // expected actions must follow from the reference.
    const auto item = [](HeadsUpItem::Ref ref) {
        return HeadsUpItem(std::move(ref), HeadsUpItemKind::blocker, HeadsUpSentence(), std::nullopt, std::nullopt, {},
                           std::nullopt, 0);
    };
    using Ref = HeadsUpItem::Ref;
    // The blocker for w.mine appears first and last, and still gives one entry, because actions
    // are keyed by the row's id. A missing assumption and a context-only task are included to show
    // that they give no action.
    const std::vector<HeadsUpItem> rows{
        item(Ref::blocker(WorkItemID("w.mine"))),        item(Ref::blocker(WorkItemID("w.plain"))),
        item(Ref::blocker(WorkItemID("w.theirs"))),      item(Ref::assumption(AssumptionID("a.mine"))),
        item(Ref::challengeResponse(AssumptionID("a.mine"))), item(Ref::assumption(AssumptionID("a.split"))),
        item(Ref::assumption(AssumptionID("a.plain"))),  item(Ref::assumption(AssumptionID("a.missing"))),
        item(Ref::assumption(AssumptionID("a.context"))), item(Ref::blocker(WorkItemID("w.mine"))),
    };
    const AgentViewer grounded{AgentViewer::Account{me, PersonID("p.me"), true}};
    const AgentViewer guessed{AgentViewer::Account{me, std::nullopt, false}};
    // Keys join the kind of reference and the id. An assumption and a challenge response about the
    // same a.mine therefore stay two separate entries.
    const auto expected = std::unordered_map<std::string, AgentAttentionAction>{
        {"blocker:w.mine", AgentAttentionAction::headsUp("blocker:w.mine")},
        {"assumption:a.mine", AgentAttentionAction::headsUp("assumption:a.mine")},
        {"challenge:a.mine", AgentAttentionAction::headsUp("challenge:a.mine")},
    };
    const auto ready = AgentBoardAvailability::ready();
    EXPECT_EQ(Ownership::supportedActions(snapshot, agentWork, rows, ready, grounded, basis), expected);
    // Unlike stopping and reopening, these actions do not depend on the viewer's flag, nor on a
    // person id, which is absent here.
    EXPECT_EQ(Ownership::supportedActions(snapshot, agentWork, rows, ready, guessed, basis), expected);
    EXPECT_TRUE(Ownership::supportedActions(snapshot, agentWork, rows, ready, AgentViewer{}, basis).empty());
    EXPECT_TRUE(Ownership::supportedActions(snapshot, agentWork, rows, AgentBoardAvailability::loading(), grounded, basis)
                    .empty());
    EXPECT_TRUE(Ownership::supportedActions(snapshot, agentWork, {}, ready, grounded, basis).empty());
}

}  // namespace agent_ownership_tests
}  // namespace dovede

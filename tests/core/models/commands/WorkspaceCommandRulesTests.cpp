/*
 * Checks the rules a command can answer about itself, mostly against a snapshot of the board: how
 * many event identifiers it needs, whether it would change anything, which status or lane move it
 * makes, which tasks it touches, and which task it created. It also checks the translation of
 * lane-based commands into status-based ones. One hand-made board serves most of the tests, and a
 * sample of each command serves the loops over all kinds. The no-op rule rests on the reducer's
 * projected blocker, so the blockers on the board must look exactly as the reducer would record
 * them.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/models/blockers/ProjectedBlocker.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "support/CommandEventSamples.hpp"

namespace dovede {
namespace workspace_command_rules_tests {

using C = WorkspaceCommand;
using Kind = WorkspaceCommandKind;
using Ids = std::set<WorkItemID>;
namespace samples = testing::samples;

const WorkspaceCommandID cmd("command.1");

WorkItemID id(const char* raw) { return WorkItemID(raw); }

// A blocker as the reducer records it from an update command on an item titled "Ship"
// with the summary "Read".
Blocker recordedBlocker(BlockerKind kind, std::string reason, std::optional<PersonID> owner) {
    Blocker blocker;
    blocker.kind = kind;
    blocker.reason = std::move(reason);
    blocker.ownerID = std::move(owner);
    // The same instant is used for the waiting start and the episode start, as for a blocker whose
    // episode opened when the waiting began.
    blocker.waitingSince = samples::at();
    blocker.title = "Ship";
    blocker.snippet = "Read";
    blocker.episodeID = BlockerEpisodeID("blocker-episode.1");
    blocker.episodeOpenedAt = samples::at();
    // The no-op cases need this version: the legacy case below removes it and the same update then
    // stops being a no-op.
    blocker.lifecycleSchemaVersion = 2;
    return blocker;
}

// Tasks of every lane, some with blockers, and a blocker kept for a task that is gone.
WorkspaceSnapshot board() {
    // Each call builds a fresh snapshot, so a test may change its copy without affecting another.
    WorkspaceSnapshot snapshot;
    const auto add = [&](const char* raw, WorkStatus status) {
        WorkItem item;
        item.id = id(raw);
        // The blanks are deliberate: the blocker holds "Ship", so an unchanged update is a no-op
        // only if the projection trims the title before comparing.
        item.title = " Ship ";
        item.summary = "Read\n";
        item.status = status;
        snapshot.workItems.emplace(item.id, item);
    };
    add("work.backlog", WorkStatus::backlog);
    add("work.motion", WorkStatus::inMotion);
    add("work.waiting", WorkStatus::waiting);
    add("work.blocked", WorkStatus::blocked);
    add("work.decision", WorkStatus::needsDecision);
    add("work.done", WorkStatus::complete);
    add("work.done2", WorkStatus::complete);
    add("work.done3", WorkStatus::complete);
    // The spread of blockers drives the counts below. Of the three completed tasks, work.done and
    // work.done3 have one and work.done2 has none, while work.ghost has a blocker but no task.
    snapshot.blockers.emplace(id("work.blocked"),
                              recordedBlocker(BlockerKind::dependency, "Waiting on legal", PersonID("person.1")));
    snapshot.blockers.emplace(id("work.waiting"),
                              recordedBlocker(BlockerKind::review, "Review needed from Ann", PersonID("person.1")));
    snapshot.blockers.emplace(id("work.done"), recordedBlocker(BlockerKind::decision, "Pick", std::nullopt));
    snapshot.blockers.emplace(id("work.done3"), recordedBlocker(BlockerKind::decision, "Pick", std::nullopt));
    snapshot.blockers.emplace(id("work.ghost"), recordedBlocker(BlockerKind::decision, "Pick", std::nullopt));
    return snapshot;
}

TEST(WorkspaceCommandRules, StatusVocabularyCreatedStatusAndPlainEventCountPerKind) {
    using V = WorkStatusVocabulary;
    // Kinds not listed here are expected to be free of statuses, so a new command that carries one
    // has to be added.
    const std::map<Kind, V> vocabularies{
        {Kind::createWorkItem, V::bundled(StatusFreeDoor::createWorkItemInLane)},
        {Kind::createWorkItemWithBlocker, V::bundled(StatusFreeDoor::createWorkItemInLaneWithBlocker)},
        {Kind::updateWorkItemDetails, V::bundled(StatusFreeDoor::textAndSuggestedRecovery)},
        {Kind::moveItem, V::bundled(StatusFreeDoor::moveItemToLane)},
        {Kind::restoreWorkItems, V::carriesWholeWorkItems()},
    };
    // The samples create with waiting, In Progress, blocked and Backlog.
    const std::map<Kind, WorkStatus> created{
        {Kind::createWorkItem, WorkStatus::waiting},
        {Kind::createWorkItemInLane, WorkStatus::inMotion},
        {Kind::createWorkItemWithBlocker, WorkStatus::blocked},
        {Kind::createWorkItemInLaneWithBlocker, WorkStatus::backlog},
    };
    for (const auto& command : samples::everyCommand()) {
        const Kind kind = command.kind();
        SCOPED_TRACE(rawValue(kind));
        // The fallback is what checks the unlisted kinds: they are compared with statusFree and
        // not skipped.
        const auto vocabulary = vocabularies.contains(kind) ? vocabularies.at(kind) : V::statusFree();
        EXPECT_EQ(command.statusVocabulary(), vocabulary);
        // Only the bundled vocabularies count as a status parameter. Restoring carries statuses
        // too, but inside whole work items, so it answers false.
        EXPECT_EQ(command.carriesWorkStatusParameter(), std::holds_alternative<V::Bundled>(vocabulary.value));
        EXPECT_EQ(command.createdStatus(),
                  created.contains(kind) ? std::optional<WorkStatus>(created.at(kind)) : std::nullopt);
        // Creating with a blocker and marking a decision as needed take two event identifiers
        // whatever the board looks like.
        const bool two = kind == Kind::createWorkItemWithBlocker || kind == Kind::createWorkItemInLaneWithBlocker ||
                         kind == Kind::markDecisionNeeded;
        EXPECT_EQ(command.eventIDCount(), two ? 2 : 1);
        // An empty snapshot has no blockers to end, so asking with it must give the plain count.
        EXPECT_EQ(command.eventIDCount(WorkspaceSnapshot::empty()), command.eventIDCount());
        EXPECT_EQ(command.isLocalAttachmentMutation(), kind == Kind::addAttachment || kind == Kind::removeAttachment);
    }
    // The reverse direction: the status-free door for details names two commands, since the text
    // and the suggested recovery are updated apart once the status is left out.
    EXPECT_EQ(commandKinds(StatusFreeDoor::textAndSuggestedRecovery),
              (std::vector<Kind>{Kind::updateWorkItemText, Kind::updateSuggestedRecovery}));
    EXPECT_EQ(commandKinds(StatusFreeDoor::moveItemToLane), std::vector<Kind>{Kind::moveItemToLane});
}

// For the moves, detail updates and deletions here the count is one for the command plus one for
// each different blocker it ends. Too low a count would leave an ended blocker without an event
// identifier.
TEST(WorkspaceCommandRules, EventIDCountPaysForEveryBlockerTheCommandEnds) {
    struct Case {
        const char* name;
        WorkspaceCommand command;
        int count;
    };
    // Waiting and meetingRequired hold a blocker, so moving there costs 1; inMotion, backlog and
    // complete end it, so moving there costs 2. The target status decides, not a change of it:
    // work.done stays complete and still pays 2 for its leftover blocker. A task listed twice pays
    // once, so blocked, blocked, motion gives 1 + 1 = 2. Ghost and waiting give 1 + 2 = 3, since a
    // blocker counts even without its task. Clearing blockers directly needs only the one event.
    const Case cases[] = {
        {"details to a held status", C::UpdateWorkItemDetails{cmd, id("work.blocked"), "", "", WorkStatus::waiting, ""}, 1},
        {"details to a clearing status", C::UpdateWorkItemDetails{cmd, id("work.blocked"), "", "", WorkStatus::inMotion, ""}, 2},
        {"details without blocker", C::UpdateWorkItemDetails{cmd, id("work.motion"), "", "", WorkStatus::complete, ""}, 1},
        {"move keeping a clearing status", C::MoveItem{cmd, id("work.done"), WorkStatus::complete}, 2},
        {"move to a held status", C::MoveItem{cmd, id("work.blocked"), WorkStatus::meetingRequired}, 1},
        {"move of a missing item with a blocker", C::MoveItem{cmd, id("work.ghost"), WorkStatus::backlog}, 2},
        {"lane move to Backlog", C::MoveItemToLane{cmd, id("work.blocked"), WorkLane::backlog}, 2},
        {"lane move to In Progress", C::MoveItemToLane{cmd, id("work.blocked"), WorkLane::inProgress}, 2},
        {"lane move to Done", C::MoveItemToLane{cmd, id("work.blocked"), WorkLane::done}, 2},
        {"lane move without blocker", C::MoveItemToLane{cmd, id("work.motion"), WorkLane::done}, 1},
        {"delete completed with blocker", C::DeleteCompletedWorkItem{cmd, id("work.done")}, 2},
        {"delete completed of an open item with blocker", C::DeleteCompletedWorkItem{cmd, id("work.blocked")}, 2},
        {"delete completed without blocker", C::DeleteCompletedWorkItem{cmd, id("work.done2")}, 1},
        {"delete listing a blocked item twice",
         C::DeleteWorkItems{cmd, {id("work.blocked"), id("work.blocked"), id("work.motion")}}, 2},
        {"delete counting a blocker without item", C::DeleteWorkItems{cmd, {id("work.ghost"), id("work.waiting")}}, 3},
        {"delete nothing", C::DeleteWorkItems{cmd, {}}, 1},
        {"clear completed", C::ClearCompletedWorkItems{cmd}, 3},
        {"mark decision needed", C::MarkDecisionNeeded{cmd, id("work.blocked"), "R"}, 2},
        {"clear blocker", C::ClearBlocker{cmd, id("work.blocked")}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command.eventIDCount(board()), c.count) << c.name;
    }
    // With no completed tasks and no blockers the clear still asks for one identifier, not zero.
    EXPECT_EQ(WorkspaceCommand(C::ClearCompletedWorkItems{cmd}).eventIDCount(WorkspaceSnapshot::empty()), 1);
}

// A no-op is a command that would leave the board as it is. Commands on a missing task are not
// reported as no-ops, so they are not mistaken for work already done.
TEST(WorkspaceCommandRules, NoOpsAreLaneMovesWithinTheLaneUnchangedBlockersAndClearingNothing) {
    struct Case {
        const char* name;
        WorkspaceCommand command;
        bool noOp;
    };
    const PersonID ann("person.1");
    // Waiting belongs to Backlog and blocked to In Progress, so lane moves there change nothing,
    // although a plain move to the same status is not a no-op. Blocker updates compare kind,
    // trimmed reason and owner with the stored blocker. For the review, person Ann composes
    // "Review needed from Ann" with owner person.1, which matches, and the "x" plays no part. The
    // free text "Ann" gives the same reason but no owner, so it differs. A blank reason is not a
    // no-op either.
    const Case cases[] = {
        {"waiting item to Backlog", C::MoveItemToLane{cmd, id("work.waiting"), WorkLane::backlog}, true},
        {"blocked item to In Progress", C::MoveItemToLane{cmd, id("work.blocked"), WorkLane::inProgress}, true},
        {"blocked item to Backlog", C::MoveItemToLane{cmd, id("work.blocked"), WorkLane::backlog}, false},
        {"missing item by lane", C::MoveItemToLane{cmd, id("work.none"), WorkLane::backlog}, false},
        {"move to the same status", C::MoveItem{cmd, id("work.motion"), WorkStatus::inMotion}, false},
        {"clear a missing blocker", C::ClearBlocker{cmd, id("work.motion")}, true},
        {"clear an existing blocker", C::ClearBlocker{cmd, id("work.blocked")}, false},
        {"clear on a missing item", C::ClearBlocker{cmd, id("work.none")}, false},
        {"same blocker, reason with blanks",
         C::UpdateBlocker{cmd, id("work.blocked"), BlockerKind::dependency, "  Waiting on legal \n", ann}, true},
        {"other reason", C::UpdateBlocker{cmd, id("work.blocked"), BlockerKind::dependency, "Legal", ann}, false},
        {"other kind", C::UpdateBlocker{cmd, id("work.blocked"), BlockerKind::decision, "Waiting on legal", ann}, false},
        {"other owner",
         C::UpdateBlocker{cmd, id("work.blocked"), BlockerKind::dependency, "Waiting on legal", std::nullopt}, false},
        {"blank reason", C::UpdateBlocker{cmd, id("work.blocked"), BlockerKind::dependency, " ", ann}, false},
        {"no blocker yet", C::UpdateBlocker{cmd, id("work.motion"), BlockerKind::dependency, "Waiting on legal", ann},
         false},
        {"blocker without item", C::UpdateBlocker{cmd, id("work.ghost"), BlockerKind::decision, "Pick", std::nullopt},
         false},
        {"same blocker from who and what",
         C::UpdateBlockerFields{cmd, id("work.waiting"), BlockerKind::review, BlockerWho::person(ann, "Ann"), "x"}, true},
        {"free-text who has no owner",
         C::UpdateBlockerFields{cmd, id("work.waiting"), BlockerKind::review, BlockerWho::text("Ann"), ""}, false},
        {"no who composes the title",
         C::UpdateBlockerFields{cmd, id("work.waiting"), BlockerKind::review, std::nullopt, ""}, false},
        {"mark decision needed", C::MarkDecisionNeeded{cmd, id("work.decision"), "R"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command.isNoOp(board()), c.noOp) << c.name;
    }
}

TEST(WorkspaceCommandRules, UpdateBlockerIsNoLongerANoOpWhenTheProjectionIsUndetermined) {
    const WorkspaceCommand same =
        C::UpdateBlocker{cmd, id("work.blocked"), BlockerKind::dependency, "Waiting on legal", PersonID("person.1")};
    // Every check below changes one thing in this starting point. If it were not a no-op to begin
    // with, the expected false answers would prove nothing.
    ASSERT_TRUE(same.isNoOp(board()));

    auto retitled = board();
    // The stored blocker still says "Ship" while the projection would now copy "Ship it", so the
    // update would change it.
    retitled.workItems.at(id("work.blocked")).title = "Ship it";
    EXPECT_FALSE(same.isNoOp(retitled)) << "the blocker's title is copied from the item";

    auto withoutEpisode = board();
    // Without an episode identifier on the stored blocker the update may not be dropped as
    // unchanged, even though kind, reason and owner all match.
    withoutEpisode.blockers.at(id("work.blocked")).episodeID.reset();
    EXPECT_FALSE(same.isNoOp(withoutEpisode));

    auto withoutStart = board();
    withoutStart.blockers.at(id("work.blocked")).episodeOpenedAt.reset();
    EXPECT_FALSE(same.isNoOp(withoutStart)) << "the projection fills in the episode start";
    // Now both instants are absent, and the update must still go through.
    withoutStart.blockers.at(id("work.blocked")).waitingSince.reset();
    EXPECT_FALSE(same.isNoOp(withoutStart));

    // Agent work on the task leaves a change of kind undetermined, not a mere change of reason.
    auto withAgentWork = board();
    withAgentWork.agentWorkByItemID.emplace(id("work.blocked"), AgentWorkState{});
    // With the kind unchanged, agent work makes no difference; this is the contrast to the change
    // of kind below.
    EXPECT_TRUE(same.isNoOp(withAgentWork));
    const WorkspaceCommand otherKind =
        C::UpdateBlocker{cmd, id("work.blocked"), BlockerKind::decision, "Waiting on legal", PersonID("person.1")};
    EXPECT_FALSE(otherKind.isNoOp(withAgentWork));
    // An empty result means that the outcome cannot be told from the snapshot alone. Callers must
    // not read it as a missing blocker or as no change.
    EXPECT_EQ(WorkspaceReducer::projectedBlockerIfDetermined(id("work.blocked"), BlockerKind::decision, "Legal",
                                                             PersonID("person.1"), withAgentWork),
              std::nullopt);
    // Without agent work the same change of kind is determined. " Legal " is stored as "Legal",
    // and the episode identifier stays the same, so changing the kind does not open a new episode.
    const auto projected = WorkspaceReducer::projectedBlockerIfDetermined(id("work.blocked"), BlockerKind::decision,
                                                                          " Legal ", PersonID("person.1"), board());
    ASSERT_TRUE(projected);
    EXPECT_EQ(projected->reason, "Legal");
    EXPECT_EQ(projected->kind, BlockerKind::decision);
    EXPECT_EQ(projected->episodeID, BlockerEpisodeID("blocker-episode.1"));

    auto legacy = board();
    // A blocker without a schema version is not taken as up to date, so the update is kept.
    legacy.blockers.at(id("work.blocked")).lifecycleSchemaVersion.reset();
    EXPECT_FALSE(same.isNoOp(legacy));
}

TEST(WorkspaceCommandRules, StatusMovesAndLaneCrossings) {
    using Move = WorkItemStatusMove;
    struct Case {
        const char* name;
        WorkspaceCommand command;
        // Holds the task, its status before and its status after; empty when the command moves
        // nothing.
        std::optional<Move> move;
        bool crossesLane;
    };
    // A plain move is reported even when both statuses are inMotion, while details that keep the
    // status and a repeated decision report none. A lane move is reported with the status it sets:
    // blocked to In Progress reads blocked to inMotion, which is a status move inside one lane.
    // From inMotion, complete and needsDecision leave the lane but blocked does not. Missing tasks
    // give no move, also for work.ghost, which has a blocker. Creating a task is not a move.
    const Case cases[] = {
        {"move to the same status", C::MoveItem{cmd, id("work.motion"), WorkStatus::inMotion},
         Move{id("work.motion"), WorkStatus::inMotion, WorkStatus::inMotion}, false},
        {"move to done", C::MoveItem{cmd, id("work.motion"), WorkStatus::complete},
         Move{id("work.motion"), WorkStatus::inMotion, WorkStatus::complete}, true},
        {"blocked by lane to In Progress", C::MoveItemToLane{cmd, id("work.blocked"), WorkLane::inProgress},
         Move{id("work.blocked"), WorkStatus::blocked, WorkStatus::inMotion}, false},
        {"waiting by lane to Backlog", C::MoveItemToLane{cmd, id("work.waiting"), WorkLane::backlog},
         Move{id("work.waiting"), WorkStatus::waiting, WorkStatus::backlog}, false},
        {"decision needed on an item in motion", C::MarkDecisionNeeded{cmd, id("work.motion"), "R"},
         Move{id("work.motion"), WorkStatus::inMotion, WorkStatus::needsDecision}, true},
        {"decision needed again", C::MarkDecisionNeeded{cmd, id("work.decision"), "R"}, std::nullopt, false},
        {"details keeping the status", C::UpdateWorkItemDetails{cmd, id("work.motion"), "T", "", WorkStatus::inMotion, ""},
         std::nullopt, false},
        {"details changing the status",
         C::UpdateWorkItemDetails{cmd, id("work.motion"), "T", "", WorkStatus::blocked, ""},
         Move{id("work.motion"), WorkStatus::inMotion, WorkStatus::blocked}, false},
        {"move of a missing item", C::MoveItem{cmd, id("work.ghost"), WorkStatus::complete}, std::nullopt, false},
        {"lane move of a missing item", C::MoveItemToLane{cmd, id("work.none"), WorkLane::done}, std::nullopt, false},
        {"details of a missing item",
         C::UpdateWorkItemDetails{cmd, id("work.none"), "", "", WorkStatus::complete, ""}, std::nullopt, false},
        {"decision on a missing item", C::MarkDecisionNeeded{cmd, id("work.none"), "R"}, std::nullopt, false},
        {"text update", C::UpdateWorkItemText{cmd, id("work.motion"), "T", "S"}, std::nullopt, false},
        {"create with a status", C::CreateWorkItem{cmd, "T", "", WorkStatus::complete, ""}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.command.statusMove(board()), c.move);
        // The crossing move is the same move or nothing, so it can never name other statuses than
        // statusMove does.
        EXPECT_EQ(c.command.laneCrossingMove(board()), c.crossesLane ? c.move : std::nullopt);
    }
}

TEST(WorkspaceCommandRules, ItemsWrittenAndOwnerOnlyItemsPerKind) {
    // "item" stands for the set holding the command's itemID (work.1 in every sample).
    const std::set<Kind> writesItem{Kind::deleteCompletedWorkItem, Kind::claimWorkItem, Kind::releaseWorkItem,
                                    Kind::updateWorkItemText, Kind::updateWorkItemDetails,
                                    Kind::updateWorkItemDependencies, Kind::moveItem, Kind::moveItemToLane,
                                    Kind::updateBlocker, Kind::updateBlockerFields, Kind::markDecisionNeeded,
                                    Kind::assignAffectedPeople, Kind::linkMeeting, Kind::unlinkMeeting,
                                    Kind::updateSuggestedRecovery};
    // Neither set contains the other. Claiming, releasing, moving and deleting a completed task
    // write the task without being kept to its owner, while adding or removing an attachment is
    // kept to the owner but writes no task.
    const std::set<Kind> ownerOnlyItem{Kind::updateWorkItemText, Kind::updateWorkItemDetails,
                                       Kind::updateWorkItemDependencies, Kind::updateBlocker,
                                       Kind::updateBlockerFields, Kind::markDecisionNeeded,
                                       Kind::assignAffectedPeople, Kind::linkMeeting, Kind::unlinkMeeting,
                                       Kind::updateSuggestedRecovery, Kind::addAttachment, Kind::removeAttachment};
    // These kinds can name several tasks or find them on the board, so the one-task comparison
    // does not fit them; they are checked one by one after the loop.
    const std::set<Kind> special{Kind::deleteWorkItems, Kind::clearCompletedWorkItems, Kind::createAssumption};
    const WorkspaceSnapshot snapshot = board();
    for (const auto& command : samples::everyCommand()) {
        const Kind kind = command.kind();
        if (special.contains(kind)) continue;
        SCOPED_TRACE(rawValue(kind));
        // An unlisted kind must give an empty set, so a command that starts to touch a task fails
        // here until it is added above.
        EXPECT_EQ(command.contextWriteItemIDs(snapshot), writesItem.contains(kind) ? Ids{id("work.1")} : Ids{});
        EXPECT_EQ(command.ownerOnlyItemIDs(snapshot), ownerOnlyItem.contains(kind) ? Ids{id("work.1")} : Ids{});
    }

    const WorkspaceCommand deletion =
        C::DeleteWorkItems{cmd, {id("work.done"), id("work.motion"), id("work.none"), id("work.motion"), id("work.waiting")}};
    // The written tasks are those listed, without the repeat of work.motion but with work.none,
    // which is not on the board.
    EXPECT_EQ(deletion.contextWriteItemIDs(snapshot),
              (Ids{id("work.done"), id("work.motion"), id("work.none"), id("work.waiting")}));
    // Here the board does matter: the completed work.done and the missing work.none drop out,
    // leaving the open tasks.
    EXPECT_EQ(deletion.ownerOnlyItemIDs(snapshot), (Ids{id("work.motion"), id("work.waiting")}));

    const WorkspaceCommand clearing = C::ClearCompletedWorkItems{cmd};
    // The command lists no tasks itself; they come from the snapshot, which has three completed
    // ones. On the empty snapshot the set is empty.
    EXPECT_EQ(clearing.contextWriteItemIDs(snapshot), (Ids{id("work.done"), id("work.done2"), id("work.done3")}));
    EXPECT_EQ(clearing.ownerOnlyItemIDs(snapshot), Ids{});
    EXPECT_EQ(clearing.contextWriteItemIDs(WorkspaceSnapshot::empty()), Ids{});

    const WorkspaceCommand assumption =
        C::CreateAssumption{cmd, "A", "", std::nullopt, {id("work.none"), id("work.motion"), id("work.none")},
                            std::nullopt, {}, std::nullopt};
    EXPECT_EQ(assumption.contextWriteItemIDs(snapshot), Ids{});
    // Unlike a deletion, an assumption keeps the missing work.none among the tasks kept to their
    // owner. The repeat still collapses, since the result is a set.
    EXPECT_EQ(assumption.ownerOnlyItemIDs(snapshot), (Ids{id("work.motion"), id("work.none")}));
}

TEST(WorkspaceCommandRules, CreatedWorkItemIsTheNewestCreationWhileItExists) {
    // Builds a creation event; the command identifier in it is what ties the new task back to the
    // command that asked for it.
    const auto created = [](const char* eventID, const char* commandID, const char* itemID) {
        return WorkspaceEvent(WorkspaceEvent::WorkItemCreated{WorkspaceEventID(eventID), WorkspaceCommandID(commandID),
                                                              samples::at(), samples::workItem(itemID)});
    };
    WorkspaceSnapshot snapshot = board();
    // Events run from oldest to newest. e1 and e3 both name command.1, but the later one points to
    // a task that is not on the board, and the search must not fall back to e1.
    snapshot.eventHistory = {created("e1", "command.1", "work.motion"), created("e2", "command.2", "work.backlog"),
                             created("e3", "command.1", "work.deleted")};

    const WorkspaceCommand create = C::CreateWorkItemInLane{cmd, "T", "", WorkLane::backlog, ""};
    EXPECT_EQ(create.createdWorkItemID(snapshot), std::nullopt) << "the newest creation names a deleted item";

    // With e3 gone, e1 is the newest creation by command.1 and its task work.motion exists, so
    // that task is the answer.
    snapshot.eventHistory.pop_back();
    EXPECT_EQ(create.createdWorkItemID(snapshot), id("work.motion"));
    for (const auto& command : samples::everyCommand()) {
        // A command creates a task exactly when it has a created status, so this one test
        // separates the kinds that may find a task from those that may not.
        const bool creates = command.createdStatus().has_value();
        SCOPED_TRACE(rawValue(command.kind()));
        EXPECT_EQ(command.createdWorkItemID(snapshot).has_value(), creates);
    }
    // The history holds no creation by command.3, so a creating command finds nothing until its
    // own event is there.
    EXPECT_EQ(WorkspaceCommand(C::CreateWorkItem{WorkspaceCommandID("command.3"), "T", "", WorkStatus::backlog, ""})
                  .createdWorkItemID(snapshot),
              std::nullopt);
}

TEST(WorkspaceCommandRules, ServerEquivalentsAreStatusBased) {
    const PersonID ann("person.1");
    struct Case {
        const char* name;
        WorkspaceCommand command;
        WorkspaceCommand server;
    };
    // Lanes become statuses: In Progress gives inMotion, Done gives complete and Backlog gives
    // backlog. The blocker's reason depends on the kind. Meeting and review build it from the
    // person, as in "Meeting required with Ann", and leave the other text unused; without a person
    // a review is just "Review". Decision and dependency take the text itself, so " Pick a vendor
    // " becomes "Pick a vendor". Only a known person becomes the owner: the free text " Legal " is
    // trimmed into the reason but leaves the owner empty.
    const Case cases[] = {
        {"create in lane", C::CreateWorkItemInLane{cmd, "T", "S", WorkLane::inProgress, "R"},
         C::CreateWorkItem{cmd, "T", "S", WorkStatus::inMotion, "R"}},
        {"create in lane with a known person",
         C::CreateWorkItemInLaneWithBlocker{cmd, "T", "S", WorkLane::done, "R", BlockerKind::meeting,
                                            BlockerWho::person(ann, "Ann"), "ignored"},
         C::CreateWorkItemWithBlocker{cmd, "T", "S", WorkStatus::complete, "R", BlockerKind::meeting,
                                      "Meeting required with Ann", ann}},
        {"create in lane without who",
         C::CreateWorkItemInLaneWithBlocker{cmd, "T", "S", WorkLane::backlog, "R", BlockerKind::decision, std::nullopt,
                                            " Pick a vendor "},
         C::CreateWorkItemWithBlocker{cmd, "T", "S", WorkStatus::backlog, "R", BlockerKind::decision, "Pick a vendor",
                                      std::nullopt}},
        {"lane move", C::MoveItemToLane{cmd, id("work.1"), WorkLane::backlog},
         C::MoveItem{cmd, id("work.1"), WorkStatus::backlog}},
        {"blocker fields with free text",
         C::UpdateBlockerFields{cmd, id("work.1"), BlockerKind::review, BlockerWho::text(" Legal "), ""},
         C::UpdateBlocker{cmd, id("work.1"), BlockerKind::review, "Review needed from Legal", std::nullopt}},
        {"blocker fields without who", C::UpdateBlockerFields{cmd, id("work.1"), BlockerKind::review, std::nullopt, "x"},
         C::UpdateBlocker{cmd, id("work.1"), BlockerKind::review, "Review", std::nullopt}},
        {"blocker fields with a person",
         C::UpdateBlockerFields{cmd, id("work.1"), BlockerKind::dependency, BlockerWho::person(ann, "Ann"), "Legal"},
         C::UpdateBlocker{cmd, id("work.1"), BlockerKind::dependency, "Legal", ann}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command.sharedServerEquivalent(), c.server) << c.name;
    }
    // The four kinds that have to be translated. Any other kind must come back equal to what went
    // in.
    const std::set<Kind> laneBased{Kind::createWorkItemInLane, Kind::createWorkItemInLaneWithBlocker,
                                   Kind::moveItemToLane, Kind::updateBlockerFields};
    for (const auto& command : samples::everyCommand()) {
        SCOPED_TRACE(rawValue(command.kind()));
        const auto server = command.sharedServerEquivalent();
        // The translation keeps the command identifier, so the result can still be matched with
        // the command it came from.
        EXPECT_EQ(server.id(), command.id());
        if (!laneBased.contains(command.kind())) {
            EXPECT_EQ(server, command);
        }
        // One translation is enough: the result is itself never lane-based.
        EXPECT_FALSE(laneBased.contains(server.kind()));
    }
}

}  // namespace workspace_command_rules_tests
}  // namespace dovede

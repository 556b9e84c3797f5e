/*
 * Builds sample records from small helpers with fixed defaults, then assembles them into one list
 * of commands and one of events. The records refer to each other through the same default
 * identifiers: the work item, its blocker, attachment, meeting and assumption all meet at
 * "work.1", "person.1" and "meeting.1". Every call builds fresh values from constants, so two
 * calls give the same content and a test may alter its copy. The lists are sets of examples, not a
 * history to be replayed from start to end.
 */
#pragma once

#include <vector>

#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"

// One well-formed value of every workspace command and event case, with optional fields
// filled where a case has them, for tests that must cover each case.
namespace dovede::testing::samples {

// 2026-05-22T12:00:00Z plus whole seconds.
inline Instant at(std::int64_t seconds = 0) { return Instant::fromReferenceSeconds(801144000).addingSeconds(seconds); }

// The defaults of these five helpers tie the records below together. Changing one moves every
// record that uses it, but not the places that spell the identifier out, such as the default of
// `workItem`.
inline WorkspaceCommandID commandID(const char* raw = "command.1") { return WorkspaceCommandID(raw); }
inline WorkspaceEventID eventID(const char* raw = "event.1") { return WorkspaceEventID(raw); }
inline WorkItemID item(const char* raw = "work.1") { return WorkItemID(raw); }
inline PersonID person(const char* raw = "person.1") { return PersonID(raw); }
inline MeetingID meeting(const char* raw = "meeting.1") { return MeetingID(raw); }

// Only the identifier and status vary between calls; title, people, meeting and dependency stay
// the same, so two items in one list differ in little else.
inline WorkItem workItem(const char* id = "work.1", WorkStatus status = WorkStatus::inMotion) {
    WorkItem value;
    value.id = WorkItemID(id);
    value.title = "Ship the importer";
    value.summary = "Read the vendor's file";
    value.status = status;
    value.dependencyIDs = {WorkItemID("work.2")};
    value.affectedPersonIDs = {person()};
    value.meetingID = meeting();
    value.suggestedRecovery = "Ask Ann";
    value.updatedAt = at();
    // Keyed by the same "work.2" that dependencyIDs names; keep the two in step when changing the
    // dependency.
    value.dependencyEpisodeIDsV2 = {{WorkItemID("work.2"), RelianceEpisodeID("reliance-episode.1")}};
    return value;
}

inline Person personRecord() { return Person{person(), "Ann", "Lead", std::string("ann@example.com")}; }

// Starts one hour after the base instant, since at(3600) adds 3600 seconds, and links back to the
// default work item, which in turn names this meeting.
inline Meeting meetingRecord() {
    return Meeting{meeting(), "Planning", MeetingMomentumEffect::resolvingBlocker, {item()}, at(3600), 45, "Agenda"};
}

// Belongs to the default item and names its blob by a separate identifier, so a test can tell the
// attachment from its stored content.
inline TaskAttachment attachment() {
    TaskAttachment value;
    value.id = AttachmentID("attachment.1");
    value.workItemID = item();
    value.blobID = AttachmentBlobID("attachment-blob.1");
    value.filename = "plan.pdf";
    value.contentType = "application/pdf";
    value.byteSize = 2048;
    value.previewKind = AttachmentPreviewKind::pdf;
    value.storageKind = AttachmentStorageKind::local;
    value.createdAt = at();
    value.createdBy = person();
    return value;
}

// Title and snippet repeat the title and summary of `workItem`, so the blocker reads as one raised
// on that item. If those texts change there, change them here too. The episode opens at the same
// instant the waiting starts.
inline Blocker blocker() {
    Blocker value;
    value.kind = BlockerKind::review;
    value.reason = "Review needed from Ann";
    value.ownerID = person();
    value.waitingSince = at();
    value.title = "Ship the importer";
    value.snippet = "Read the vendor's file";
    value.episodeID = BlockerEpisodeID("blocker-episode.1");
    value.episodeOpenedAt = at();
    value.lifecycleSchemaVersion = 2;
    return value;
}

// Uses a challenged state because it carries a challenge type with it, so the nested value is
// covered as well.
inline Assumption assumption() {
    Assumption value;
    value.id = AssumptionID("assumption.1");
    value.title = "Vendor keeps the format";
    value.description = "The file layout stays as agreed";
    value.createdBy = person();
    value.createdAt = at();
    value.linkedWorkItemIDs = {item()};
    value.affectedPersonIDs = {person()};
    value.state = AssumptionState::challenged(ChallengeType::hard);
    return value;
}

// The first list holds a relationship with an episode identifier, the second one without, so both
// forms of the optional field appear in a single value.
inline WorkItemDependencyDeltaV2 delta() {
    return WorkItemDependencyDeltaV2(item(),
                                     {DependencyRelationshipV2(RelianceEpisodeID("reliance-episode.2"), item("work.3"))},
                                     {DependencyRelationshipV2(std::nullopt, item("work.2"))});
}

// One command per case, in the order of the union.
inline std::vector<WorkspaceCommand> everyCommand() {
    using C = WorkspaceCommand;
    // Shared by all the commands, so they can't be told apart by identifier; tell them apart by
    // case or position.
    const auto id = commandID();
    // Nothing here checks that the list is complete: a new command case must be added by hand, at
    // its place in the union. Some values are deliberately uneven and worth keeping: empty texts,
    // a meeting with -5 where `meetingRecord` has 45, dependencies given as work.3 before work.2,
    // and a blocker's who given once as a person and once as free text.
    return {
        C::LoadSampleWorkspace{id},
        C::CreateWorkItem{id, "Title", "", WorkStatus::waiting, "Recover"},
        C::CreateWorkItemInLane{id, "Title", "Summary", WorkLane::inProgress, ""},
        C::CreateWorkItemWithBlocker{id, "Title", "Summary", WorkStatus::blocked, "Recover", BlockerKind::decision,
                                     "Pick a vendor", person()},
        C::CreateWorkItemInLaneWithBlocker{id, "Title", "Summary", WorkLane::backlog, "Recover", BlockerKind::meeting,
                                           BlockerWho::person(person(), "Ann"), "ignored"},
        C::DeleteCompletedWorkItem{id, item()},
        C::DeleteWorkItems{id, {item(), item("work.2")}},
        C::ClearCompletedWorkItems{id},
        C::RestoreWorkItems{id, {workItem(), workItem("work.2", WorkStatus::complete)}},
        C::ClaimWorkItem{id, item()},
        C::ReleaseWorkItem{id, item()},
        C::UpdateWorkItemText{id, item(), "New title", "New summary"},
        C::UpdateWorkItemDetails{id, item(), "New title", "New summary", WorkStatus::complete, "Recover"},
        C::UpdateWorkItemDependencies{id, item(), {item("work.3"), item("work.2")}},
        C::MoveItem{id, item(), WorkStatus::recentlyUnblocked},
        C::MoveItemToLane{id, item(), WorkLane::done},
        C::UpdateBlocker{id, item(), BlockerKind::dependency, "Waiting on legal", person()},
        C::UpdateBlockerFields{id, item(), BlockerKind::review, BlockerWho::text("Legal"), ""},
        C::ClearBlocker{id, item()},
        C::LinkUnblockingTask{id, item(), item("work.2")},
        C::MarkDecisionNeeded{id, item(), "Which vendor?"},
        C::UpsertPerson{id, person(), "Ann", "Lead", std::string("ann@example.com")},
        C::RenamePerson{id, person(), "Anna"},
        C::AssignAffectedPeople{id, item(), {person(), person("person.2")}},
        C::UpsertMeeting{id, meeting(), "Planning", MeetingMomentumEffect::causingDrag, {item()}, at(60), -5, "Agenda"},
        C::LinkMeeting{id, item(), meeting()},
        C::UnlinkMeeting{id, item()},
        C::UpdateSuggestedRecovery{id, item(), "Ask Bo"},
        C::AddAttachment{id, item(), attachment()},
        C::RemoveAttachment{id, item(), AttachmentID("attachment.1")},
        C::CreateAssumption{id, "Vendor keeps the format", "Layout", person(), {item()}, meeting(), {person()}, at(86400)},
        C::ChallengeAssumption{id, AssumptionID("assumption.1"), ChallengeType::redirect, person(), "Changed"},
        C::CommentOnAssumption{id, AssumptionID("assumption.1"), person(), "Noted"},
        C::EscalateAssumption{id, AssumptionID("assumption.1"), person(), "Urgent"},
        C::ResolveAssumption{id, AssumptionID("assumption.1"), person(), AssumptionResolutionOutcome::stopped, "Done"},
        C::ExpireAssumption{id, AssumptionID("assumption.1"), person(), "Lapsed"},
    };
}

// One event per kind, in the order of the union.
inline std::vector<WorkspaceEvent> everyEvent() {
    using E = WorkspaceEvent;
    // Event identifier, command identifier and time are the same for every entry, so neither
    // identifier nor time can order or separate the events.
    const auto id = eventID();
    const auto cmd = commandID();
    const auto t = at();
    // Matches the identifier set in `assumption()`, so the later assumption events speak of the
    // one that AssumptionCreated carries.
    const AssumptionID assumptionID("assumption.1");
    // As with the commands, a new event kind has to be added here by hand. Deletions and
    // restorations carry whole work items, while claims, moves and links carry identifiers only.
    // The item in CompletedWorkItemsDeleted is given the complete status explicitly, because
    // `workItem` defaults to in motion. WorkItemDetailsUpdated is the entry that carries
    // `delta()`, so a dependency change travels with ordinary field values.
    return {
        E::AgentTaskUpdated{id, cmd, t, item(), AgentTaskChange::providerReported("agent-1", "codex")},
        E::WorkspaceLoaded{id, cmd, t, {personRecord()}, {workItem()}, {meetingRecord()}},
        E::WorkItemCreated{id, cmd, t, workItem()},
        E::CompletedWorkItemsDeleted{id, cmd, t, {workItem("work.1", WorkStatus::complete)}},
        E::WorkItemsDeleted{id, cmd, t, {workItem(), workItem("work.2")}},
        E::WorkItemsRestored{id, cmd, t, {workItem()}},
        E::WorkItemClaimed{id, cmd, t, item()},
        E::WorkItemReleased{id, cmd, t, item(), WorkItemReleaseReason::ownerReleased, WorkItemReleaseCause::claimantLeft},
        E::WorkItemTextUpdated{id, cmd, t, item(), "Title", ""},
        E::WorkItemDetailsUpdated{id, cmd, t, item(), "Title", "Summary", WorkStatus::inMotion, "Recover", delta()},
        E::ItemMoved{id, cmd, t, item(), WorkStatus::complete},
        E::BlockerUpdated{id, cmd, t, item(), blocker()},
        E::BlockerCleared{id, cmd, t, item()},
        E::UnblockingTaskLinked{id, cmd, t, item(), item("work.2")},
        E::DecisionRequested{id, cmd, t, item(), "Which vendor?"},
        E::PersonUpserted{id, cmd, t, personRecord()},
        E::AffectedPeopleAssigned{id, cmd, t, item(), {person(), person("person.2")}},
        E::MeetingUpserted{id, cmd, t, meetingRecord()},
        E::MeetingLinked{id, cmd, t, item(), meeting()},
        E::MeetingUnlinked{id, cmd, t, item()},
        E::SuggestedRecoveryUpdated{id, cmd, t, item(), "Ask Bo"},
        E::AttachmentAdded{id, cmd, t, item(), attachment()},
        E::AttachmentRemoved{id, cmd, t, item(), AttachmentID("attachment.1")},
        E::AttachmentStoragePromoted{id, cmd, t, item(), attachment()},
        E::AssumptionCreated{id, cmd, t, assumption()},
        E::AssumptionChallenged{id, cmd, t, assumptionID, ChallengeID("challenge.1"), ChallengeType::soft, person(), "Why?"},
        E::AssumptionCommented{id, cmd, t, assumptionID, ThreadEntryID("thread.1"), person(), "Noted"},
        E::AssumptionEscalated{id, cmd, t, assumptionID, person(), "Urgent"},
        E::AssumptionResolved{id, cmd, t, assumptionID, person(), AssumptionResolutionOutcome::changed, "Reworked"},
        E::AssumptionExpired{id, cmd, t, assumptionID, person(), "Lapsed"},
    };
}

}  // namespace dovede::testing::samples

// The change each event kind makes to a snapshot, before the event is appended to the
// history. Reduction accepts every event from every source and never fails: an event
// about a record the snapshot does not hold changes nothing but the history, and every
// time it writes is the event's own.

#include <type_traits>
#include <utility>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/reducers/AgentWorkFold.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"

namespace dovede::WorkspaceReducer::detail {

namespace {

using Event = WorkspaceEvent;
using Snapshot = WorkspaceSnapshot;

// Runs `change` on the stored task and stamps it, when the task exists.
template <typename Change>
void changeExistingTask(Snapshot& snapshot, const WorkItemID& itemID, Instant at, Change change) {
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return;
    change(found->second);
    found->second.updatedAt = at;
}

void stampIfExists(Snapshot& snapshot, const WorkItemID& itemID, Instant at) {
    changeExistingTask(snapshot, itemID, at, [](WorkItem&) {});
}

// A change the agent state model refuses is dropped; the event stays in the history. The
// record is folded where it lies: every record a snapshot holds was made by this fold
// from the task's events, so it is valid, which is all the fold in place asks.
AgentTaskValidation applyAgentChange(Snapshot& snapshot, const Event::AgentTaskUpdated& event) {
    const auto present = snapshot.agentWorkByItemID.find(event.itemID);
    if (present == snapshot.agentWorkByItemID.end()) {
        std::optional<AgentWorkState> record;
        auto folded = agentWorkFold::apply(event.change, record, event.at, event.id.rawValue);
        if (folded && record) snapshot.agentWorkByItemID.emplace(event.itemID, std::move(*record));
        return folded;
    }
    // Moved out and back in, never copied; a refusal leaves the record as it was.
    std::optional<AgentWorkState> record(std::move(present->second));
    auto folded = agentWorkFold::apply(event.change, record, event.at, event.id.rawValue);
    if (record) present->second = std::move(*record);
    return folded;
}

void apply(Snapshot& snapshot, const Event::WorkspaceLoaded& event) {
    snapshot.agentWorkByItemID.clear();
    applyWorkspaceLoaded(snapshot, event.people, event.workItems, event.meetings);
}

void apply(Snapshot& snapshot, const Event::WorkItemCreated& event) {
    snapshot.workItems.insert_or_assign(event.item.id, event.item);
}

void apply(Snapshot& snapshot, const Event::CompletedWorkItemsDeleted& event) {
    applyWorkItemsDeleted(snapshot, event.items);
}

void apply(Snapshot& snapshot, const Event::WorkItemsDeleted& event) { applyWorkItemsDeleted(snapshot, event.items); }

void apply(Snapshot& snapshot, const Event::WorkItemsRestored& event) {
    applyWorkItemsRestored(snapshot, event.items);
}

// Who holds a task on a shared board is folded from the server's envelopes beside the
// reducer, not kept in the snapshot.
void apply(Snapshot&, const Event::WorkItemClaimed&) {}
void apply(Snapshot&, const Event::WorkItemReleased&) {}

void apply(Snapshot& snapshot, const Event::WorkItemTextUpdated& event) {
    changeExistingTask(snapshot, event.itemID, event.at, [&](WorkItem& item) {
        item.title = event.title;
        item.summary = event.summary;
    });
}

void apply(Snapshot& snapshot, const Event::WorkItemDetailsUpdated& event) {
    applyWorkItemDetailsUpdated(snapshot, event.at, event.itemID, event.title, event.summary, event.status,
                                event.suggestedRecovery, event.dependencyDeltaV2);
}

void apply(Snapshot& snapshot, const Event::ItemMoved& event) {
    applyItemMoved(snapshot, event.at, event.itemID, event.status);
}

void apply(Snapshot& snapshot, const Event::BlockerUpdated& event) {
    snapshot.blockers.insert_or_assign(event.itemID, event.blocker);
    stampIfExists(snapshot, event.itemID, event.at);
}

void apply(Snapshot& snapshot, const Event::BlockerCleared& event) {
    applyBlockerCleared(snapshot, event.at, event.itemID);
}

void apply(Snapshot& snapshot, const Event::UnblockingTaskLinked& event) {
    snapshot.unblockingLinks.insert_or_assign(event.itemID, event.blockedItemID);
    stampIfExists(snapshot, event.itemID, event.at);
}

void apply(Snapshot& snapshot, const Event::DecisionRequested& event) {
    applyDecisionRequested(snapshot, event.at, event.itemID, event.reason);
}

void apply(Snapshot& snapshot, const Event::PersonUpserted& event) {
    snapshot.people.insert_or_assign(event.person.id, event.person);
}

void apply(Snapshot& snapshot, const Event::AffectedPeopleAssigned& event) {
    changeExistingTask(snapshot, event.itemID, event.at,
                       [&](WorkItem& item) { item.affectedPersonIDs = event.peopleIDs; });
}

void apply(Snapshot& snapshot, const Event::MeetingUpserted& event) {
    snapshot.meetings.insert_or_assign(event.meeting.id, event.meeting);
}

void apply(Snapshot& snapshot, const Event::MeetingLinked& event) {
    changeExistingTask(snapshot, event.itemID, event.at, [&](WorkItem& item) { item.meetingID = event.meetingID; });
}

void apply(Snapshot& snapshot, const Event::MeetingUnlinked& event) {
    applyMeetingUnlinked(snapshot, event.at, event.itemID);
}

void apply(Snapshot& snapshot, const Event::SuggestedRecoveryUpdated& event) {
    changeExistingTask(snapshot, event.itemID, event.at,
                       [&](WorkItem& item) { item.suggestedRecovery = event.suggestedRecovery; });
}

void apply(Snapshot& snapshot, const Event::AttachmentAdded& event) {
    upsertAttachment(event.attachment, event.itemID, event.at, snapshot);
}

void apply(Snapshot& snapshot, const Event::AttachmentRemoved& event) {
    applyAttachmentRemoved(snapshot, event.at, event.itemID, event.attachmentID);
}

void apply(Snapshot& snapshot, const Event::AttachmentStoragePromoted& event) {
    upsertAttachment(event.attachment, event.itemID, event.at, snapshot);
}

void apply(Snapshot& snapshot, const Event::AssumptionCreated& event) {
    snapshot.assumptions.insert_or_assign(event.assumption.id, event.assumption);
}

void apply(Snapshot& snapshot, const Event::AssumptionChallenged& event) {
    applyAssumptionChallenged(snapshot, event.assumptionID, event.type);
}

// The thread of an assumption lives only in the history.
void apply(Snapshot&, const Event::AssumptionCommented&) {}

void apply(Snapshot& snapshot, const Event::AssumptionEscalated& event) {
    applyAssumptionEscalated(snapshot, event.assumptionID);
}

void apply(Snapshot& snapshot, const Event::AssumptionResolved& event) {
    applyAssumptionResolved(snapshot, event.assumptionID, event.outcome);
}

void apply(Snapshot& snapshot, const Event::AssumptionExpired& event) {
    applyAssumptionExpired(snapshot, event.assumptionID);
}

}  // namespace

AgentTaskValidation applyEvent(WorkspaceSnapshot& snapshot, const WorkspaceEvent& event) {
    if (const auto* agent = event.getIf<Event::AgentTaskUpdated>()) return applyAgentChange(snapshot, *agent);
    std::visit(
        [&](const auto& payload) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(payload)>, Event::AgentTaskUpdated>) {
                apply(snapshot, payload);
            }
        },
        event.value);
    return {};
}

}  // namespace dovede::WorkspaceReducer::detail

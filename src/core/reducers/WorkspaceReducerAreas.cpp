// The smaller per-area rules: assumption states, a task's attachment list, unlinking a
// meeting, and the people a task affects.

#include <algorithm>
#include <utility>

#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"

namespace dovede::WorkspaceReducer {

namespace {

// Looks the assumption up once and hands `change` its state by reference, so the four assumption
// rules below edit the snapshot in place and differ only in the lambda they pass.
template <typename Change>
void changeAssumption(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID, Change change) {
    const auto found = snapshot.assumptions.find(assumptionID);
    // Reduction never fails, so an event naming an unknown assumption changes nothing here.
    if (found == snapshot.assumptions.end()) return;
    change(found->second.state);
}

// Newest first; equal times by identifier text. Stable, so equal records keep their order.
void sortAttachments(std::vector<TaskAttachment>& attachments) {
    std::stable_sort(attachments.begin(), attachments.end(), [](const TaskAttachment& lhs, const TaskAttachment& rhs) {
        // Times 10, 20, 20 with identifiers "a", "c", "b" come out as "b", "c", "a".
        if (lhs.createdAt != rhs.createdAt) return lhs.createdAt > rhs.createdAt;
        return identifier_text_order::less(lhs.id.rawValue, rhs.id.rawValue);
    });
}

}  // namespace

// Overwrites whatever state was there, so a second challenge replaces the first one's type.
void applyAssumptionChallenged(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID, ChallengeType type) {
    changeAssumption(snapshot, assumptionID, [&](AssumptionState& state) { state = AssumptionState::challenged(type); });
}

void applyAssumptionEscalated(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID) {
    changeAssumption(snapshot, assumptionID, [](AssumptionState& state) {
        // Only a challenged assumption can escalate, because the escalated state carries over the
        // challenge's type; in any other state the event has no effect. The new state is built
        // from that type before the assignment replaces the value `challenged` points into.
        if (const auto* challenged = std::get_if<AssumptionState::Challenged>(&state.value)) {
            state = AssumptionState::escalated(challenged->type);
        }
    });
}

void applyAssumptionResolved(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID,
                             AssumptionResolutionOutcome outcome) {
    changeAssumption(snapshot, assumptionID,
                     [&](AssumptionState& state) { state = AssumptionState::resolved(outcome); });
}

void applyAssumptionExpired(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID) {
    changeAssumption(snapshot, assumptionID, [](AssumptionState& state) { state = AssumptionState::expired(); });
}

// Adds the attachment, or replaces the listed one with the same identifier, so applying the same
// event twice leaves one record.
void upsertAttachment(const TaskAttachment& attachment, const WorkItemID& itemID, Instant at,
                      WorkspaceSnapshot& snapshot) {
    const auto item = snapshot.workItems.find(itemID);
    if (item == snapshot.workItems.end()) return;
    // `operator[]` creates a missing list, so the task check must come first, or an unknown task
    // would gain an entry.
    auto& attachments = snapshot.attachmentsByWorkItem[itemID];
    const auto same = std::find_if(attachments.begin(), attachments.end(),
                                   [&](const TaskAttachment& listed) { return listed.id == attachment.id; });
    if (same != attachments.end()) {
        *same = attachment;
    } else {
        attachments.push_back(attachment);
    }
    // A replacement may carry another `createdAt`, so the list is sorted again in both cases.
    sortAttachments(attachments);
    item->second.updatedAt = at;
}

void applyAttachmentRemoved(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID,
                            const AttachmentID& attachmentID) {
    const auto item = snapshot.workItems.find(itemID);
    if (item == snapshot.workItems.end()) return;
    if (const auto list = snapshot.attachmentsByWorkItem.find(itemID); list != snapshot.attachmentsByWorkItem.end()) {
        std::erase_if(list->second, [&](const TaskAttachment& attachment) { return attachment.id == attachmentID; });
        // A task without attachments has no entry, never an empty list.
        if (list->second.empty()) snapshot.attachmentsByWorkItem.erase(list);
    }
    // Stamped with the event's time even when no attachment matched.
    item->second.updatedAt = at;
}

// Clears only the task's link; the meeting itself stays in the snapshot.
void applyMeetingUnlinked(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID) {
    const auto item = snapshot.workItems.find(itemID);
    if (item == snapshot.workItems.end()) return;
    item->second.meetingID.reset();
    item->second.updatedAt = at;
}

// Checks the task first, then the people, so an unknown task is the refusal reported when both are
// wrong. The list enters the event as given, order and repeats included.
Result<Events> validateAssignAffectedPeople(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                            const std::vector<PersonID>& peopleIDs, const WorkspaceSnapshot& snapshot,
                                            const WorkspaceCommandContext& context) {
    DOVEDE_TRY(requireItem(itemID, snapshot));
    DOVEDE_TRY(requirePeople(peopleIDs, snapshot));
    // One event is recorded, so only identifier 0 is needed; a context without it refuses the
    // command.
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{WorkspaceEvent{WorkspaceEvent::AffectedPeopleAssigned{
        .id = id, .commandID = commandID, .at = context.now, .itemID = itemID, .peopleIDs = peopleIDs}}};
}

}  // namespace dovede::WorkspaceReducer

// The classification rules of workspace commands: pure reads of the command and, where
// named, of the snapshot it is meant for. None of them fails.
#include <concepts>
#include <string>

#include "core/models/blockers/ProjectedBlocker.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandNamedItem.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {
namespace {

using Command = WorkspaceCommand;
using Kind = WorkspaceCommandKind;

// Returns a pointer into the snapshot's own map, or null when the id is absent. It stays usable
// only while the snapshot lives and that item is not erased.
const WorkItem* findItem(const WorkspaceSnapshot& snapshot, const WorkItemID& id) {
    const auto found = snapshot.workItems.find(id);
    return found == snapshot.workItems.end() ? nullptr : &found->second;
}

bool hasBlocker(const WorkspaceSnapshot& snapshot, const WorkItemID& id) { return snapshot.blockers.contains(id); }

// A move to this status ends the work item's blocker.
bool endsBlocker(WorkStatus status) { return clearsBlockerLifecycle(status); }

// An absent who becomes empty text, so composedReason can be called without a separate branch for
// it.
std::string whoText(const std::optional<BlockerWho>& who) { return who ? who->displayText() : std::string(); }

// Empty in two cases: nobody is named, or the one named carries no person ID, as with a name typed
// as plain text.
std::optional<PersonID> ownerOf(const std::optional<BlockerWho>& who) {
    return who ? who->personID() : std::nullopt;
}

// Yields one id or none. A kind listed in the rules below whose case has no itemID would therefore
// quietly give an empty set.
std::set<WorkItemID> itemSet(const Command& command) {
    if (const WorkItemID* id = namedItemID(command)) return {*id};
    return {};
}

bool isAnyOf(Kind kind, std::initializer_list<Kind> kinds) {
    for (Kind candidate : kinds) {
        if (candidate == kind) return true;
    }
    return false;
}

}  // namespace

// Maps a kind that sets a status along with other data to the door that does the same work without
// a status. The lane-based kinds, and markDecisionNeeded, fall to the default because they carry
// no status parameter of their own.
WorkStatusVocabulary WorkspaceCommand::statusVocabulary() const {
    switch (kind()) {
        case Kind::createWorkItem: return WorkStatusVocabulary::bundled(StatusFreeDoor::createWorkItemInLane);
        case Kind::createWorkItemWithBlocker:
            return WorkStatusVocabulary::bundled(StatusFreeDoor::createWorkItemInLaneWithBlocker);
        case Kind::updateWorkItemDetails:
            return WorkStatusVocabulary::bundled(StatusFreeDoor::textAndSuggestedRecovery);
        case Kind::moveItem: return WorkStatusVocabulary::bundled(StatusFreeDoor::moveItemToLane);
        case Kind::restoreWorkItems: return WorkStatusVocabulary::carriesWholeWorkItems();
        // A new kind lands here without a compiler warning, so one that carries a status must be
        // given its own case above.
        default: return WorkStatusVocabulary::statusFree();
    }
}

// Derived from statusVocabulary, so the switch above is the one place to maintain. Restoring whole
// work items does not count as carrying a status parameter.
bool WorkspaceCommand::carriesWorkStatusParameter() const {
    return std::holds_alternative<WorkStatusVocabulary::Bundled>(statusVocabulary().value);
}

std::optional<WorkStatus> WorkspaceCommand::createdStatus() const {
    if (const auto* c = getIf<CreateWorkItem>()) return c->status;
    // A lane form has no status of its own; it starts at the lane's default, the same status
    // sharedServerEquivalent fills in.
    if (const auto* c = getIf<CreateWorkItemInLane>()) return defaultStatus(c->lane);
    if (const auto* c = getIf<CreateWorkItemWithBlocker>()) return c->status;
    if (const auto* c = getIf<CreateWorkItemInLaneWithBlocker>()) return defaultStatus(c->lane);
    return std::nullopt;
}

// The count that needs no snapshot. The overload taking a snapshot falls back to it for kinds
// whose count does not depend on existing blockers.
int WorkspaceCommand::eventIDCount() const {
    return isAnyOf(kind(), {Kind::createWorkItemWithBlocker, Kind::createWorkItemInLaneWithBlocker,
                            Kind::markDecisionNeeded})
               ? 2
               : 1;
}

// Rewrites the lane and blocker-field forms as their status and reason forms, keeping the command
// ID. Other commands come back as an unchanged copy, and so do the rewritten forms, so applying it
// twice gives the same result as once.
WorkspaceCommand WorkspaceCommand::sharedServerEquivalent() const {
    if (const auto* c = getIf<CreateWorkItemInLane>()) {
        return CreateWorkItem{c->commandID, c->title, c->summary, defaultStatus(c->lane), c->suggestedRecovery};
    }
    if (const auto* c = getIf<CreateWorkItemInLaneWithBlocker>()) {
        // The separate who and what are folded into one reason text here. The person ID travels
        // beside it as the owner, since the text alone could not identify the person.
        return CreateWorkItemWithBlocker{c->commandID,
                                         c->title,
                                         c->summary,
                                         defaultStatus(c->lane),
                                         c->suggestedRecovery,
                                         c->blockerKind,
                                         composedReason(c->blockerKind, whoText(c->blockerWho), c->blockerWhat),
                                         ownerOf(c->blockerWho)};
    }
    if (const auto* c = getIf<MoveItemToLane>()) return MoveItem{c->commandID, c->itemID, defaultStatus(c->lane)};
    if (const auto* c = getIf<UpdateBlockerFields>()) {
        return UpdateBlocker{c->commandID, c->itemID, c->kind, composedReason(c->kind, whoText(c->who), c->what),
                             ownerOf(c->who)};
    }
    return *this;
}

bool WorkspaceCommand::isLocalAttachmentMutation() const {
    return is<AddAttachment>() || is<RemoveAttachment>();
}

int WorkspaceCommand::eventIDCount(const WorkspaceSnapshot& against) const {
    // One more identifier for each blockerCleared the command's validation puts ahead.
    if (const auto* c = getIf<DeleteCompletedWorkItem>()) return hasBlocker(against, c->itemID) ? 2 : 1;
    if (const auto* c = getIf<DeleteWorkItems>()) {
        // The set removes repeated ids, which would otherwise count one blocker twice. For ids A,
        // A, B with a blocker only on A, the count is 1 + 1 + 0 = 2, not 3.
        const std::set<WorkItemID> distinct(c->itemIDs.begin(), c->itemIDs.end());
        int count = 1;
        for (const auto& id : distinct) count += hasBlocker(against, id) ? 1 : 0;
        return count;
    }
    if (is<ClearCompletedWorkItems>()) {
        int count = 1;
        for (const auto& [id, item] : against.workItems) {
            // Both conditions matter: a blocker on an open item is not touched by clearing
            // completed ones. Three complete items of which two have blockers give 1 + 2 = 3.
            if (item.status == WorkStatus::complete && hasBlocker(against, id)) ++count;
        }
        return count;
    }
    if (const auto* c = getIf<UpdateWorkItemDetails>()) {
        // The extra identifier needs both a target status that ends blockers and a blocker that
        // exists now; either one alone leaves the count at 1.
        return endsBlocker(c->status) && hasBlocker(against, c->itemID) ? 2 : 1;
    }
    if (const auto* c = getIf<MoveItem>()) return endsBlocker(c->status) && hasBlocker(against, c->itemID) ? 2 : 1;
    // The status of every lane ends a blocker.
    if (const auto* c = getIf<MoveItemToLane>()) return hasBlocker(against, c->itemID) ? 2 : 1;
    return eventIDCount();
}

// Answers true only when the snapshot proves that nothing would change. A missing item or an
// undetermined projection gives false, and so does any kind without a branch here, MoveItem among
// them.
bool WorkspaceCommand::isNoOp(const WorkspaceSnapshot& against) const {
    if (const auto* c = getIf<MoveItemToLane>()) {
        const WorkItem* item = findItem(against, c->itemID);
        // Compares lanes, not statuses. An item already in the lane under a status other than the
        // lane's default is left as it is.
        return item != nullptr && lane(item->status) == c->lane;
    }
    const auto unchangedBlocker = [&](const WorkItemID& itemID, BlockerKind kind, std::string_view reason,
                                      const std::optional<PersonID>& ownerID) {
        const auto current = against.blockers.find(itemID);
        if (current == against.blockers.end()) return false;
        // Builds the blocker the command would produce and compares it whole with the current one,
        // so a difference in any compared field makes the command count as a change.
        const auto projected = WorkspaceReducer::projectedBlockerIfDetermined(itemID, kind, reason, ownerID, against);
        return projected.has_value() && *projected == current->second;
    };
    if (const auto* c = getIf<UpdateBlocker>()) return unchangedBlocker(c->itemID, c->kind, c->reason, c->ownerID);
    if (const auto* c = getIf<UpdateBlockerFields>()) {
        // Composes the reason just as sharedServerEquivalent does, so both forms of the same edit
        // get the same answer.
        return unchangedBlocker(c->itemID, c->kind, composedReason(c->kind, whoText(c->who), c->what),
                                ownerOf(c->who));
    }
    if (const auto* c = getIf<ClearBlocker>()) {
        return findItem(against, c->itemID) != nullptr && !hasBlocker(against, c->itemID);
    }
    return false;
}

// The pointer leads into the command passed in, so do not keep it beyond that command's lifetime
// or call this with a temporary and store the result.
const WorkItemID* namedItemID(const WorkspaceCommand& command) {
    return std::visit(
        [](const auto& value) -> const WorkItemID* {
            // Chosen at compile time for each case of the variant. A new case is picked up by
            // having a member spelled itemID of a fitting type; under another spelling it counts
            // as naming no item.
            if constexpr (requires { { value.itemID } -> std::convertible_to<const WorkItemID&>; }) {
                return &value.itemID;
            } else {
                return nullptr;
            }
        },
        command.value);
}

// Gives the current and target status of a command that moves one existing item. Without a named
// item, a target or a matching item in the snapshot there is no move.
std::optional<WorkItemStatusMove> WorkspaceCommand::statusMove(const WorkspaceSnapshot& in) const {
    const WorkItemID* itemID = namedItemID(*this);
    if (itemID == nullptr) return std::nullopt;
    const WorkItem* item = findItem(in, *itemID);
    std::optional<WorkStatus> target;
    if (const auto* c = getIf<UpdateWorkItemDetails>()) {
        // A details edit carries a status even when only the text changed, so an equal status is
        // not a move. MoveItem has no such test and can return a move whose two statuses are
        // equal.
        if (item != nullptr && item->status == c->status) return std::nullopt;
        target = c->status;
    } else if (const auto* c = getIf<MoveItem>()) {
        target = c->status;
    } else if (const auto* c = getIf<MoveItemToLane>()) {
        target = defaultStatus(c->lane);
    } else if (is<MarkDecisionNeeded>()) {
        if (item != nullptr && item->status == WorkStatus::needsDecision) return std::nullopt;
        target = WorkStatus::needsDecision;
    }
    if (!target || item == nullptr) return std::nullopt;
    return WorkItemStatusMove{*itemID, item->status, *target};
}

std::optional<WorkItemStatusMove> WorkspaceCommand::laneCrossingMove(const WorkspaceSnapshot& in) const {
    auto move = statusMove(in);
    // Also drops a MoveItem to the status the item already has, since equal statuses share a lane.
    if (!move || lane(move->currentStatus) == lane(move->targetStatus)) return std::nullopt;
    return move;
}

std::set<WorkItemID> WorkspaceCommand::contextWriteItemIDs(const WorkspaceSnapshot& in) const {
    // The ids are returned as the command lists them, without looking them up, so ids absent from
    // the snapshot are included. The set merges repeats.
    if (const auto* c = getIf<DeleteWorkItems>()) return {c->itemIDs.begin(), c->itemIDs.end()};
    if (is<ClearCompletedWorkItems>()) {
        std::set<WorkItemID> completed;
        for (const auto& [id, item] : in.workItems) {
            if (item.status == WorkStatus::complete) completed.insert(id);
        }
        return completed;
    }
    // Kinds left off this list give an empty set even when they name an item, as clearBlocker
    // does.
    const bool writesItem =
        isAnyOf(kind(), {Kind::deleteCompletedWorkItem, Kind::claimWorkItem, Kind::releaseWorkItem,
                         Kind::updateWorkItemText, Kind::updateWorkItemDetails, Kind::updateWorkItemDependencies,
                         Kind::moveItem, Kind::moveItemToLane, Kind::updateBlocker, Kind::updateBlockerFields,
                         Kind::markDecisionNeeded, Kind::assignAffectedPeople, Kind::linkMeeting,
                         Kind::unlinkMeeting, Kind::updateSuggestedRecovery});
    return writesItem ? itemSet(*this) : std::set<WorkItemID>{};
}

std::set<WorkItemID> WorkspaceCommand::ownerOnlyItemIDs(const WorkspaceSnapshot& in) const {
    if (const auto* c = getIf<DeleteWorkItems>()) {
        std::set<WorkItemID> open;
        for (const auto& id : c->itemIDs) {
            const WorkItem* item = findItem(in, id);
            // Complete and missing items are left out. Deleting one open, one complete and one
            // unknown id returns just the open one.
            if (item != nullptr && item->status != WorkStatus::complete) open.insert(id);
        }
        return open;
    }
    if (const auto* c = getIf<CreateAssumption>()) return {c->linkedWorkItemIDs.begin(), c->linkedWorkItemIDs.end()};
    // Differs from the list in contextWriteItemIDs: deleting a completed item, claiming, releasing
    // and both moves are absent here, while the two attachment kinds are added. A new kind has to
    // be considered for each list separately.
    const bool ownerOnly =
        isAnyOf(kind(), {Kind::updateWorkItemText, Kind::updateWorkItemDetails, Kind::updateWorkItemDependencies,
                         Kind::updateBlocker, Kind::updateBlockerFields, Kind::markDecisionNeeded,
                         Kind::assignAffectedPeople, Kind::linkMeeting, Kind::unlinkMeeting,
                         Kind::updateSuggestedRecovery, Kind::addAttachment, Kind::removeAttachment});
    return ownerOnly ? itemSet(*this) : std::set<WorkItemID>{};
}

std::optional<WorkItemID> WorkspaceCommand::createdWorkItemID(const WorkspaceSnapshot& in) const {
    if (!isAnyOf(kind(), {Kind::createWorkItem, Kind::createWorkItemInLane, Kind::createWorkItemWithBlocker,
                          Kind::createWorkItemInLaneWithBlocker})) {
        return std::nullopt;
    }
    // Searches from the newest event backwards and matches on the command ID, because the create
    // commands do not carry the new item's ID. No match means this snapshot's history holds no
    // creation by this command.
    for (auto event = in.eventHistory.rbegin(); event != in.eventHistory.rend(); ++event) {
        const auto* created = event->getIf<WorkspaceEvent::WorkItemCreated>();
        if (created == nullptr || created->commandID != id()) continue;
        // Only the newest creation counts; its item may have been deleted since.
        if (in.workItems.contains(created->item.id)) return created->item.id;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace dovede

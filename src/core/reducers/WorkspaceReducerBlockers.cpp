// Blocker rules. A blocker episode is the span during which one blocker stays open on a
// task: its identifier and opening time are written into every version of the blocker,
// so that an edit of the blocker's text carries the episode on, while a change the rules
// count as a different blocker opens a new one.

#include <string>
#include <utility>

#include "core/models/blockers/ProjectedBlocker.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::WorkspaceReducer {

namespace {

constexpr std::int64_t blockerLifecycleSchemaVersion = 2;

const Blocker* currentBlocker(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID) {
    const auto found = snapshot.blockers.find(itemID);
    return found == snapshot.blockers.end() ? nullptr : &found->second;
}

// The blocker an update carries on. Without agent work every update continues the
// task's blocker; with agent work only one of the same kind and the same owner does, so
// that a change of who or what the agent waits on shows as a new episode.
const Blocker* continuingBlocker(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID, BlockerKind kind,
                                 const std::optional<PersonID>& ownerID) {
    const Blocker* current = currentBlocker(snapshot, itemID);
    if (!current) return nullptr;
    if (!snapshot.agentWorkByItemID.contains(itemID)) return current;
    if (current->kind == kind && current->ownerID == ownerID) return current;
    return nullptr;
}

// A blocker written by a validator, with its episode fields taken from the continuing
// blocker or opened by the event `eventID` at `now`.
Blocker writtenBlocker(BlockerKind kind, std::string reason, const std::optional<PersonID>& ownerID,
                       const WorkItem& item, const Blocker* continuing, const WorkspaceEventID& eventID, Instant now) {
    Blocker blocker;
    blocker.kind = kind;
    blocker.reason = std::move(reason);
    blocker.ownerID = ownerID;
    blocker.title = text::trimmed(item.title);
    blocker.snippet = text::trimmed(item.summary);
    if (continuing && continuing->episodeID) {
        blocker.episodeID = continuing->episodeID;
    } else {
        blocker.episodeID = BlockerEpisodeID{"blocker-episode." + eventID.rawValue};
    }
    Instant openedAt = now;
    if (continuing) openedAt = continuing->episodeOpenedAt.value_or(continuing->waitingSince.value_or(now));
    blocker.waitingSince = openedAt;
    blocker.episodeOpenedAt = openedAt;
    blocker.lifecycleSchemaVersion = blockerLifecycleSchemaVersion;
    return blocker;
}

// The update of a blocker on a task that is already known to exist.
Result<Events> updateBlockerOn(const WorkspaceCommandID& commandID, const WorkItem& item, BlockerKind kind,
                               std::string_view reason, const std::optional<PersonID>& ownerID,
                               const WorkspaceSnapshot& snapshot, const WorkspaceCommandContext& context) {
    if (ownerID) DOVEDE_TRY(requirePerson(*ownerID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    const Blocker* continuing = continuingBlocker(snapshot, item.id, kind, ownerID);
    DOVEDE_TRY_ASSIGN(trimmedReason, trimmedRequired(ownedReason(kind, reason, ownerID, snapshot),
                                                     refusal<CommandValidationError::EmptyReason>()));
    Blocker blocker = writtenBlocker(kind, std::move(trimmedReason), ownerID, item, continuing, id, context.now);
    if (continuing) blocker.mentions = continuing->mentions;
    return Events{WorkspaceEvent{WorkspaceEvent::BlockerUpdated{
        .id = id, .commandID = commandID, .at = context.now, .itemID = item.id, .blocker = std::move(blocker)}}};
}

}  // namespace

Result<Events> validateUpdateBlocker(const WorkspaceCommandID& commandID, const WorkItemID& itemID, BlockerKind kind,
                                     std::string_view reason, const std::optional<PersonID>& ownerID,
                                     const WorkspaceSnapshot& snapshot, const WorkspaceCommandContext& context) {
    DOVEDE_TRY_ASSIGN(item, requireItem(itemID, snapshot));
    return updateBlockerOn(commandID, item, kind, reason, ownerID, snapshot, context);
}

Result<Events> validateMarkDecisionNeeded(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                          std::string_view reason, const WorkspaceSnapshot& snapshot,
                                          const WorkspaceCommandContext& context) {
    DOVEDE_TRY_ASSIGN(item, requireItem(itemID, snapshot));
    DOVEDE_TRY_ASSIGN(trimmedReason, trimmedRequired(reason, refusal<CommandValidationError::EmptyReason>()));
    DOVEDE_TRY_ASSIGN(blockerEventID, eventID(0, context));
    // A decision carries on whatever blocker the task had, of any kind and owner, and
    // drops its owner and mentions.
    Blocker blocker = writtenBlocker(BlockerKind::decision, std::move(trimmedReason), std::nullopt, item,
                                     currentBlocker(snapshot, itemID), blockerEventID, context.now);
    DOVEDE_TRY_ASSIGN(moveEventID, eventID(1, context));
    return Events{
        WorkspaceEvent{WorkspaceEvent::BlockerUpdated{.id = blockerEventID,
                                                      .commandID = commandID,
                                                      .at = context.now,
                                                      .itemID = itemID,
                                                      .blocker = std::move(blocker)}},
        WorkspaceEvent{WorkspaceEvent::ItemMoved{.id = moveEventID,
                                                 .commandID = commandID,
                                                 .at = context.now,
                                                 .itemID = itemID,
                                                 .status = WorkStatus::needsDecision}},
    };
}

Result<Events> validateCreateWorkItemWithBlocker(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                                 std::string_view title, std::string_view summary, WorkStatus status,
                                                 std::string_view suggestedRecovery, BlockerKind blockerKind,
                                                 std::string_view suggestedReason,
                                                 const std::optional<PersonID>& suggestedOwnerID,
                                                 const WorkspaceSnapshot& snapshot,
                                                 const WorkspaceCommandContext& context) {
    DOVEDE_TRY_ASSIGN(events,
                      validateCreateWorkItem(commandID, itemID, title, summary, status, suggestedRecovery, context));
    const auto& created = std::get<WorkspaceEvent::WorkItemCreated>(events.front().value).item;
    // The blocker is judged as if the creation were already reduced. Creating the task
    // changes only its own entry of `workItems`, so the rules can read the given snapshot
    // with the created record in hand instead of a copy of the whole snapshot.
    DOVEDE_TRY_ASSIGN(blockerEvents,
                      updateBlockerOn(commandID, created, blockerKind, suggestedReason, suggestedOwnerID, snapshot,
                                      detail::droppingEventIDs(context, 1)));
    for (auto& blockerEvent : blockerEvents) events.push_back(std::move(blockerEvent));
    return events;
}

void applyBlockerCleared(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID) {
    snapshot.blockers.erase(itemID);
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return;
    found->second.status = defaultStatus(lane(found->second.status));
    found->second.updatedAt = at;
}

void applyDecisionRequested(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID,
                            const std::string& reason) {
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return;
    Blocker blocker;
    blocker.kind = BlockerKind::decision;
    blocker.reason = reason;
    blocker.waitingSince = at;
    blocker.title = text::trimmed(found->second.title);
    blocker.snippet = text::trimmed(found->second.summary);
    snapshot.blockers.insert_or_assign(itemID, std::move(blocker));
    found->second.status = WorkStatus::needsDecision;
    found->second.updatedAt = at;
}

}  // namespace dovede::WorkspaceReducer

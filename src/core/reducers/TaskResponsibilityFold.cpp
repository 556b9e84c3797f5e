/*
 * Folds shared workspace events into a per-task record of lifecycle, responsibility and creator,
 * stopping at the first event that breaks a rule. The folding entry points differ in whose state
 * they change and how lenient they are, but all end in apply, which hands each event to one
 * handler. A handler makes its tests before its first write, so a refused event changes nothing,
 * while events applied before it stay in that state. The two retaining functions work on finished
 * states and read no events.
 */
#include "core/reducers/TaskResponsibilityFold.hpp"

#include <optional>
#include <unordered_set>

#include "core/reducers/EventTaskNames.hpp"

namespace dovede::TaskResponsibilityFold {
namespace {

using State = TaskResponsibilityState;
using Lifecycle = State::Lifecycle;
using Violation = TaskResponsibilityInvariantViolation;
using Failure = std::optional<Violation>;

// The two differ in one case only: restoring a task that is still active on a personal board,
// which historical accepts.
enum class Leniency { strict, historical };

// Null stands for both an unknown and a deleted task. The pointer leads into the map entry, so it
// must not be used after that entry is reassigned.
const Lifecycle::Active* activeLifecycle(const State& state, const WorkItemID& id) {
    auto it = state.lifecycles.find(id);
    return it == state.lifecycles.end() ? nullptr : it->second.asActive();
}

// The first id met a second time.
Failure requireUnique(const std::vector<WorkItem>& items) {
    std::unordered_set<WorkItemID> seen;
    for (const auto& item : items) {
        if (!seen.insert(item.id).second) return Violation::duplicateTask(item.id);
    }
    return std::nullopt;
}

// The responsibility a new task starts with: its creator's on a personal board.
std::expected<TaskResponsibility, Violation> initialResponsibility(ProjectBoardMode mode,
                                                                   const SharedWorkspaceEventEnvelope& envelope,
                                                                   const WorkItemID& id) {
    // A collective board needs no actor here; on a personal board an event without one is refused,
    // as nobody could hold the task.
    if (mode == ProjectBoardMode::collective) return TaskResponsibility::unclaimed();
    if (!envelope.actorUserID) return std::unexpected(Violation::missingActor(envelope.eventType, id));
    return TaskResponsibility::claimed(*envelope.actorUserID);
}

Failure loadWorkspace(State& state, ProjectBoardMode mode, const SharedWorkspaceEventEnvelope& envelope,
                      const WorkspaceEvent::WorkspaceLoaded& event) {
    // A load must come before any task exists and can happen once. The flag is needed beside the
    // map test because loading an empty workspace leaves the map empty.
    if (state.didLoadWorkspace || !state.lifecycles.empty()) return Violation::workspaceLoadedAfterLifecycleStarted();
    // Filled aside and moved in at the end, so a duplicate or a missing actor halfway through
    // leaves the state untouched.
    std::unordered_map<WorkItemID, Lifecycle> loaded;
    for (const auto& item : event.workItems) {
        if (loaded.contains(item.id)) return Violation::duplicateTask(item.id);
        auto responsibility = initialResponsibility(mode, envelope, item.id);
        if (!responsibility) return responsibility.error();
        loaded.emplace(item.id, Lifecycle::active(std::move(*responsibility), item.status));
    }
    state.lifecycles = std::move(loaded);
    state.creators.clear();
    // On a collective board the actor may be absent; the tasks are then loaded without creators.
    if (envelope.actorUserID) {
        for (const auto& item : event.workItems) state.creators.insert_or_assign(item.id, *envelope.actorUserID);
    }
    state.didLoadWorkspace = true;
    return std::nullopt;
}

Failure createItem(State& state, ProjectBoardMode mode, const SharedWorkspaceEventEnvelope& envelope,
                   const WorkItem& item) {
    // A deleted task keeps its tombstone: creating it again is a duplicate, not a restore.
    if (state.lifecycles.contains(item.id)) return Violation::duplicateTask(item.id);
    auto responsibility = initialResponsibility(mode, envelope, item.id);
    if (!responsibility) return responsibility.error();
    state.lifecycles.emplace(item.id, Lifecycle::active(std::move(*responsibility), item.status));
    if (envelope.actorUserID) state.creators.insert_or_assign(item.id, *envelope.actorUserID);
    return std::nullopt;
}

Failure deleteItems(State& state, ProjectBoardMode mode, const std::vector<WorkItem>& items) {
    // A repeated id would pass the active test below twice, then find its task already deleted in
    // the write loop, where a personal board dereferences the active lifecycle.
    if (auto failure = requireUnique(items)) return failure;
    // Tests all tasks before changing one, so a list with a single unknown task deletes none.
    for (const auto& item : items) {
        if (!activeLifecycle(state, item.id)) return Violation::unknownOrInactiveTask(item.id);
    }
    for (const auto& item : items) {
        auto& lifecycle = state.lifecycles.at(item.id);
        // Deleting a task on a collective board drops its claim.
        auto prior = mode == ProjectBoardMode::personal ? lifecycle.asActive()->responsibility
                                                        : TaskResponsibility::unclaimed();
        // The prior responsibility was copied out above, because this assignment replaces the
        // entry it came from. The creator entry is left in place.
        lifecycle = Lifecycle::deleted(std::move(prior));
    }
    return std::nullopt;
}

Failure restoreItems(State& state, ProjectBoardMode mode, Leniency leniency, const std::vector<WorkItem>& items) {
    if (auto failure = requireUnique(items)) return failure;
    // Strict folding demands a deletion before each restore; old personal histories may restore a
    // task that is still active.
    const bool acceptsActive = leniency == Leniency::historical && mode == ProjectBoardMode::personal;
    for (const auto& item : items) {
        auto it = state.lifecycles.find(item.id);
        if (it == state.lifecycles.end()) return Violation::restoreWithoutPriorDelete(item.id);
        if (it->second.asActive() && !acceptsActive) return Violation::restoreWithoutPriorDelete(item.id);
    }
    for (const auto& item : items) {
        auto& lifecycle = state.lifecycles.at(item.id);
        // Only reachable in the lenient case: the task keeps its current holder and takes the
        // status from the event.
        if (const auto* active = lifecycle.asActive()) {
            lifecycle = Lifecycle::active(active->responsibility, item.status);
            continue;
        }
        // A personal board gives back the holder stored at deletion. On a collective board the
        // task returns unclaimed and must be claimed again.
        auto responsibility = mode == ProjectBoardMode::personal ? lifecycle.asDeleted()->priorResponsibility
                                                                 : TaskResponsibility::unclaimed();
        lifecycle = Lifecycle::active(std::move(responsibility), item.status);
    }
    return std::nullopt;
}

// Claiming needs a collective board, an actor and an active, unfinished, unclaimed task. Claiming
// a task one already holds is refused like claiming another's.
Failure claimItem(State& state, ProjectBoardMode mode, const SharedWorkspaceEventEnvelope& envelope,
                  const WorkItemID& id) {
    if (mode == ProjectBoardMode::personal) return Violation::unsupportedEventForBoardMode(envelope.eventType, mode);
    if (!envelope.actorUserID) return Violation::missingActor(envelope.eventType, id);
    const auto* active = activeLifecycle(state, id);
    if (!active) return Violation::unknownOrInactiveTask(id);
    if (active->status == WorkStatus::complete) return Violation::taskAlreadyComplete(id);
    if (active->responsibility.isClaimed()) return Violation::taskAlreadyClaimed(id);
    // Replaces the whole lifecycle, so the status has to be carried over.
    state.lifecycles.at(id) = Lifecycle::active(TaskResponsibility::claimed(*envelope.actorUserID), active->status);
    return std::nullopt;
}

// Frees a claimed task when the stated reason fits the actor. If A holds the task, A must give
// selfReleased and B ownerReleased; the other pairings are refused.
Failure releaseItem(State& state, ProjectBoardMode mode, const SharedWorkspaceEventEnvelope& envelope,
                    const WorkspaceEvent::WorkItemReleased& event) {
    const auto& id = event.itemID;
    if (mode == ProjectBoardMode::personal) return Violation::unsupportedEventForBoardMode(envelope.eventType, mode);
    if (!envelope.actorUserID) return Violation::missingActor(envelope.eventType, id);
    const auto* active = activeLifecycle(state, id);
    if (!active) return Violation::unknownOrInactiveTask(id);
    auto claimant = active->responsibility.claimantUserID();
    if (!claimant) return Violation::taskNotClaimed(id);
    // Whether an owner release comes from the project's owner is the server's to check.
    const bool byClaimant = *claimant == *envelope.actorUserID;
    switch (event.reason) {
        case WorkItemReleaseReason::ownerReleased:
            if (byClaimant) return Violation::invalidOwnerReleaseActor(id);
            break;
        case WorkItemReleaseReason::selfReleased:
            if (!byClaimant) return Violation::invalidSelfReleaseActor(id);
            break;
    }
    // Only the claim goes; the status stays, so a released task does not change lanes.
    state.lifecycles.at(id) = Lifecycle::active(TaskResponsibility::unclaimed(), active->status);
    return std::nullopt;
}

// Unknown and deleted tasks are passed over in silence, so a move or an edit never fails the fold.
// The claim is kept, also when the new status is complete.
void updateStatus(State& state, const WorkItemID& id, WorkStatus status) {
    auto it = state.lifecycles.find(id);
    if (it == state.lifecycles.end()) return;
    if (const auto* active = it->second.asActive()) it->second = Lifecycle::active(active->responsibility, status);
}

// Changes the state in place and answers the broken rule, if there is one. Events outside this
// list do not affect responsibility and pass without a change.
Failure apply(State& state, ProjectBoardMode mode, const SharedWorkspaceEventEnvelope& envelope, Leniency leniency) {
    using E = WorkspaceEvent;
    const auto& event = envelope.payload;
    if (const auto* e = event.getIf<E::WorkspaceLoaded>()) return loadWorkspace(state, mode, envelope, *e);
    if (const auto* e = event.getIf<E::WorkItemCreated>()) return createItem(state, mode, envelope, e->item);
    if (const auto* e = event.getIf<E::WorkItemsDeleted>()) return deleteItems(state, mode, e->items);
    if (const auto* e = event.getIf<E::CompletedWorkItemsDeleted>()) return deleteItems(state, mode, e->items);
    if (const auto* e = event.getIf<E::WorkItemsRestored>()) return restoreItems(state, mode, leniency, e->items);
    if (const auto* e = event.getIf<E::WorkItemClaimed>()) return claimItem(state, mode, envelope, e->itemID);
    if (const auto* e = event.getIf<E::WorkItemReleased>()) return releaseItem(state, mode, envelope, *e);
    if (const auto* e = event.getIf<E::ItemMoved>()) updateStatus(state, e->itemID, e->status);
    if (const auto* e = event.getIf<E::WorkItemDetailsUpdated>()) updateStatus(state, e->itemID, e->status);
    return std::nullopt;
}

// Works on its own state, so after a failure the partly folded result is dropped and the caller
// gets only the violation.
Result foldAll(ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes, State state,
               Leniency leniency) {
    for (const auto& envelope : envelopes) {
        if (auto failure = apply(state, mode, envelope, leniency)) return std::unexpected(std::move(*failure));
    }
    return state;
}

}  // namespace

// The prior state is taken by value and serves as the working copy, so a caller who passes a copy
// keeps the original whatever the outcome.
Result transition(ProjectBoardMode mode, TaskResponsibilityState priorState,
                  const SharedWorkspaceEventEnvelope& envelope) {
    if (auto failure = apply(priorState, mode, envelope, Leniency::strict)) return std::unexpected(std::move(*failure));
    return priorState;
}

Result fold(ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
            TaskResponsibilityState from) {
    return foldAll(mode, envelopes, std::move(from), Leniency::strict);
}

// Answers what a strict fold would answer without changing or wholly copying the given state. Two
// events naming the same task copy at most one lifecycle and one creator, however large the state
// is.
std::expected<void, Violation> check(ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
                                     const TaskResponsibilityState& from) {
    std::unordered_set<WorkItemID> named;
    bool everything = false;
    // Names are gathered from the whole batch before anything is copied, because a later event may
    // concern a task the first does not name.
    for (const auto& envelope : envelopes) EventTaskNames::note(envelope.payload, named, everything);
    State start;
    // A load asks whether any task exists at all, which a partial copy could answer wrongly, so it
    // needs the full state.
    if (everything) {
        start = from;
    } else {
        // Every rule reads only the entries of the task an event names.
        start.didLoadWorkspace = from.didLoadWorkspace;
        start.isSeeded = from.isSeeded;
        for (const auto& id : named) {
            // A task missing from the source stays missing from the copy, so the rules on unknown
            // and duplicate tasks give the same answers.
            if (const auto lifecycle = from.lifecycles.find(id); lifecycle != from.lifecycles.end()) {
                start.lifecycles.emplace(*lifecycle);
            }
            if (const auto creator = from.creators.find(id); creator != from.creators.end()) start.creators.emplace(*creator);
        }
    }
    auto folded = foldAll(mode, envelopes, std::move(start), Leniency::strict);
    if (!folded) return std::unexpected(std::move(folded).error());
    return {};
}

// Avoids copying the state, at a price: if the third of five events fails, the first two remain
// applied, so a caller who needs all or nothing must keep its own copy.
std::optional<Violation> foldInPlace(ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
                                     TaskResponsibilityState& state) {
    for (const auto& envelope : envelopes) {
        if (auto failure = apply(state, mode, envelope, Leniency::strict)) return failure;
    }
    return std::nullopt;
}

// The same fold with the lenient restore rule; the other rules still end it at the first
// violation.
Result foldForHistoricalProjection(ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
                                   TaskResponsibilityState from) {
    return foldAll(mode, envelopes, std::move(from), Leniency::historical);
}

// Adds to the state those listed tasks that it lacks and the source holds as active. An entry
// already present wins, even a deleted one, so this never revives a task.
TaskResponsibilityState retainingActiveTasks(TaskResponsibilityState state, const TaskResponsibilityState& source,
                                             const std::unordered_set<WorkItemID>& itemIDs) {
    for (const auto& id : itemIDs) {
        if (state.lifecycles.contains(id)) continue;
        auto it = source.lifecycles.find(id);
        if (it == source.lifecycles.end() || !it->second.asActive()) continue;
        state.lifecycles.emplace(id, it->second);
        if (auto creator = source.creator(id)) {
            state.creators.insert_or_assign(id, *creator);
        } else {
            // Drops a creator left in the state without a lifecycle, so the added task has the
            // source's creator or none.
            state.creators.erase(id);
        }
    }
    return state;
}

// Removes active tasks outside the given set. Deleted entries stay, since they are what makes
// creating the same id again a duplicate and lets a restore find its task.
TaskResponsibilityState retainingOnlyActiveTasks(const std::unordered_set<WorkItemID>& itemIDs,
                                                 TaskResponsibilityState state) {
    for (auto it = state.lifecycles.begin(); it != state.lifecycles.end();) {
        if (it->second.asActive() && !itemIDs.contains(it->first)) {
            // Must come before the erase below, which destroys the key that the iterator refers
            // to.
            state.creators.erase(it->first);
            it = state.lifecycles.erase(it);
        } else {
            ++it;
        }
    }
    return state;
}

}  // namespace dovede::TaskResponsibilityFold

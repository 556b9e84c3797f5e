/*
 * Answers ownership questions purely from the snapshot and ownership basis passed in, keeping
 * nothing between calls. `owns` is the strict form behind `canStop`, `canReopen` and
 * `supportedActions`: whatever is unknown counts as no. `knownOwnership` keeps unknown apart from
 * false, and `enrolledTaskNotOwned` names a task on a definite false alone. On a collective board
 * both read the basis's collective claims, otherwise its recorded owners. `touchedItemIDs` turns a
 * command into the set of tasks to check, sometimes by way of the assumptions in the snapshot.
 */
#include "core/projections/agents/AgentOwnership.hpp"

#include <algorithm>

#include "core/models/commands/WorkspaceCommandNamedItem.hpp"

namespace dovede::AgentOwnership {

namespace {

using Kind = WorkspaceCommandKind;

// An absent board mode compares unequal, so it takes the recorded-owner path.
bool isCollective(const AgentOwnershipBasis& basis) { return basis.boardMode == ProjectBoardMode::collective; }

// The result points into `command` and is valid only while that command lives; null when its
// payload has no assumption identifier.
const AssumptionID* decidedAssumptionID(const WorkspaceCommand& command) {
    return std::visit(
        [](const auto& value) -> const AssumptionID* {
            // Tested at compile time for each payload type, so a new command carrying an
            // `assumptionID` member is picked up without a change here.
            if constexpr (requires { { value.assumptionID } -> std::convertible_to<const AssumptionID&>; }) {
                return &value.assumptionID;
            } else {
                return nullptr;
            }
        },
        command.value);
}

// The gate shared by the stop and reopen controls, kept in one place so that both ask the same of
// the board and the viewer.
bool ownsWithControls(const AgentTaskProjection& task, const AgentBoardAvailability& availability,
                      const AgentViewer& viewer, const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis) {
    return availability.isReady() && viewer.isGrounded() && owns(task.id, viewer.authUserID(), snapshot, basis);
}

}  // namespace

bool owns(const WorkItemID& taskID, const std::optional<UUID>& account, const WorkspaceSnapshot& snapshot,
          const AgentOwnershipBasis& basis) {
    // These refusals come before either board's rule, so a recorded owner or a claim can't make a
    // context-only task owned.
    if (!account || !snapshot.workItems.contains(taskID) || basis.contextOnlyIDs.contains(taskID)) return false;
    if (isCollective(basis)) {
        // Both are needed: the claim must be held by this account, and the permission must be a
        // definite yes. An unknown permission has no value, differs from `true` and so refuses.
        return basis.collective && basis.collective->owner(taskID) == account &&
               basis.collective->mayEdit(taskID, account) == true;
    }
    const auto recorded = basis.recordedOwners.find(taskID);
    return recorded != basis.recordedOwners.end() && recorded->second == *account;
}

std::optional<bool> knownOwnership(const WorkItemID& taskID, const std::optional<UUID>& account,
                                   const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis) {
    // A missing account or task is unknown rather than false, which is why this comes before the
    // context-only test, a definite no.
    if (!account || !snapshot.workItems.contains(taskID)) return std::nullopt;
    if (basis.contextOnlyIDs.contains(taskID)) return false;
    if (isCollective(basis)) {
        if (!basis.collective) return std::nullopt;
        // The edit permission alone answers here, unknown included; who holds the claim is not
        // asked. `owns` can therefore say no where this says yes.
        return basis.collective->mayEdit(taskID, account);
    }
    // Without a folded responsibility for the task, a missing recorded owner proves nothing, so
    // the answer is unknown. Once there is one, no recorded owner means a definite no.
    if (!basis.folded || !basis.folded->responsibility(taskID)) return std::nullopt;
    const auto recorded = basis.recordedOwners.find(taskID);
    return recorded != basis.recordedOwners.end() && recorded->second == *account;
}

std::unordered_set<WorkItemID> touchedItemIDs(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot) {
    switch (command.kind()) {
        case Kind::loadSampleWorkspace:
        case Kind::createWorkItem:
        case Kind::createWorkItemInLane:
        case Kind::createWorkItemWithBlocker:
        case Kind::createWorkItemInLaneWithBlocker:
        case Kind::clearCompletedWorkItems:
        case Kind::restoreWorkItems:
        case Kind::upsertPerson:
        case Kind::renamePerson:
        // For the kinds above the set is empty, so `enrolledTaskNotOwned` finds nothing to object
        // to.
        case Kind::upsertMeeting: return {};
        case Kind::deleteWorkItems: {
            // The kind settles which payload the command holds, so `getIf` is read here without a
            // null test; a new case must pair its kind with the matching payload.
            const auto& ids = command.getIf<WorkspaceCommand::DeleteWorkItems>()->itemIDs;
            return {ids.begin(), ids.end()};
        }
        case Kind::linkUnblockingTask: {
            const auto* link = command.getIf<WorkspaceCommand::LinkUnblockingTask>();
            // Both ends of the link count as changed: the unblocking task and the task it
            // unblocks.
            return {link->itemID, link->blockedItemID};
        }
        case Kind::createAssumption: {
            // The new assumption is not looked up in the snapshot; its links come from the command
            // itself.
            const auto& ids = command.getIf<WorkspaceCommand::CreateAssumption>()->linkedWorkItemIDs;
            return {ids.begin(), ids.end()};
        }
        case Kind::challengeAssumption:
        case Kind::commentOnAssumption:
        case Kind::escalateAssumption:
        case Kind::resolveAssumption:
        case Kind::expireAssumption: {
            // These commands name an assumption, not tasks, so the tasks are those the snapshot
            // links to it. An assumption the snapshot lacks touches nothing.
            const AssumptionID* id = decidedAssumptionID(command);
            // Falling back to `end()` lets the one test below cover both a missing identifier and
            // an unknown assumption.
            const auto found = id ? snapshot.assumptions.find(*id) : snapshot.assumptions.end();
            if (found == snapshot.assumptions.end()) return {};
            const auto& ids = found->second.linkedWorkItemIDs;
            return {ids.begin(), ids.end()};
        }
        default: break;
    }
    // Every other kind changes the one task it names (dependencies are not touched).
    if (const WorkItemID* id = namedItemID(command)) return {*id};
    return {};
}

std::optional<WorkItemID> enrolledTaskNotOwned(const std::optional<UUID>& account, const WorkspaceCommand& command,
                                               const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis) {
    if (!basis.boardMode) return std::nullopt;
    std::vector<WorkItemID> enrolled;
    for (const auto& id : touchedItemIDs(command, snapshot)) {
        if (snapshot.agentWorkByItemID.contains(id)) enrolled.push_back(id);
    }
    // The set iterates in no fixed order; sorting makes the task that is reported the same from
    // call to call.
    std::sort(enrolled.begin(), enrolled.end());
    for (const auto& id : enrolled) {
        // An empty optional does not equal `false`, so unknown ownership passes. With "a" unknown
        // and "b" known not owned, "b" is returned.
        if (knownOwnership(id, account, snapshot, basis) == false) return id;
    }
    return std::nullopt;
}

bool mayDecideAssumption(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot,
                         const std::optional<PersonID>& person, const std::optional<UUID>& account,
                         const std::optional<ProjectBoardMode>& boardMode,
                         const std::optional<AgentOwnershipBasis::Collective>& collective) {
    if (boardMode != ProjectBoardMode::collective) return true;
    const auto found = snapshot.assumptions.find(assumptionID);
    // With the assumption or the person unknown there is nothing to refuse on, so the decision
    // stays open.
    if (found == snapshot.assumptions.end() || !person) return true;
    const Assumption& assumption = found->second;
    if (assumption.createdBy == person) return true;
    const auto& affected = assumption.affectedPersonIDs;
    if (std::find(affected.begin(), affected.end(), *person) != affected.end()) return true;
    for (const auto& taskID : assumption.linkedWorkItemIDs) {
        // One link is enough, and an unknown permission counts in favour: false and unknown give
        // true, false and false give false. With no linked tasks the loop never runs and the
        // answer is false.
        if (!collective || collective->mayEdit(taskID, account) != false) return true;
    }
    return false;
}

bool canStop(const AgentTaskProjection& task, const AgentBoardAvailability& availability, const AgentViewer& viewer,
             const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis) {
    // A stale owner state is not enough by itself; the execution must still be running, or there
    // is nothing to stop.
    return task.ownerState.getIf<AgentOwnerState::Stale>() != nullptr && task.work->execution.isRunning() &&
           ownsWithControls(task, availability, viewer, snapshot, basis);
}

bool canReopen(const AgentTaskProjection& task, const AgentBoardAvailability& availability, const AgentViewer& viewer,
               const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis) {
    const auto* done = task.ownerState.getIf<AgentOwnerState::Done>();
    // Lane and owner state are tested separately, as either can say done without the other, and
    // the completion time must be known because the reopen display carries it.
    return task.lane == WorkLane::done && done != nullptr && done->completedAt.has_value() &&
           ownsWithControls(task, availability, viewer, snapshot, basis);
}

namespace {

// Only whether a task has a work state is read, so either map will do.
template <typename WorkByTask>
std::unordered_map<std::string, AgentAttentionAction> actionsOver(
    const WorkspaceSnapshot& snapshot, const WorkByTask& agentWork, const std::vector<HeadsUpItem>& headsUpItems,
    const AgentBoardAvailability& availability, const AgentViewer& viewer, const AgentOwnershipBasis& basis) {
    std::unordered_map<std::string, AgentAttentionAction> actions;
    const auto account = viewer.authUserID();
    if (!availability.isReady() || !account) return actions;
    for (const auto& item : headsUpItems) {
        bool offered = false;
        if (const auto* blocker = std::get_if<HeadsUpItem::Ref::Blocker>(&item.ref().value)) {
            // The blocker reference's identifier is used as the task's own, both for the work
            // state and for ownership.
            offered = agentWork.contains(blocker->id) && owns(blocker->id, account, snapshot, basis);
        } else {
            const auto* assumptionRef = std::get_if<HeadsUpItem::Ref::Assumption>(&item.ref().value);
            // A reference that is neither a blocker nor an assumption must be a challenge
            // response, since `std::get` throws on anything else.
            const AssumptionID& id = assumptionRef ? assumptionRef->id
                                                   : std::get<HeadsUpItem::Ref::ChallengeResponse>(item.ref().value).id;
            const auto found = snapshot.assumptions.find(id);
            if (found != snapshot.assumptions.end()) {
                // Kept apart from `offered` so that an assumption with no agent tasks isn't
                // offered merely because no link failed. Tasks without a work state are skipped:
                // one owned agent task plus a plain task is offered, one owned plus one unowned
                // agent task is not, and plain tasks alone are not.
                bool anyAgentTask = false;
                offered = true;
                for (const auto& taskID : found->second.linkedWorkItemIDs) {
                    if (!agentWork.contains(taskID)) continue;
                    anyAgentTask = true;
                    if (!owns(taskID, account, snapshot, basis)) {
                        offered = false;
                        break;
                    }
                }
                offered = offered && anyAgentTask;
            }
        }
        if (offered) {
            const std::string rowID = item.id();
            // Keyed by row identifier; if two items share one, the later replaces the earlier.
            actions.insert_or_assign(rowID, AgentAttentionAction::headsUp(rowID));
        }
    }
    return actions;
}

}  // namespace

std::unordered_map<std::string, AgentAttentionAction> supportedActions(
    const WorkspaceSnapshot& snapshot, const std::unordered_map<WorkItemID, AgentWorkState>& agentWork,
    const std::vector<HeadsUpItem>& headsUpItems, const AgentBoardAvailability& availability,
    const AgentViewer& viewer, const AgentOwnershipBasis& basis) {
    return actionsOver(snapshot, agentWork, headsUpItems, availability, viewer, basis);
}

std::unordered_map<std::string, AgentAttentionAction> supportedActions(
    const WorkspaceSnapshot& snapshot, const AgentWorkByTask& agentWork, const std::vector<HeadsUpItem>& headsUpItems,
    const AgentBoardAvailability& availability, const AgentViewer& viewer, const AgentOwnershipBasis& basis) {
    return actionsOver(snapshot, agentWork, headsUpItems, availability, viewer, basis);
}

}  // namespace dovede::AgentOwnership

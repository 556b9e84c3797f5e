/*
 * Turns the board mode, two statuses and the known account ids into one verdict through a chain of
 * tests in which the first that applies wins. After the owner-only gesture and personal boards are
 * dealt with, missing knowledge is refused, then a claimant settles the matter alone, and only
 * unclaimed tasks reach the tests on lanes and ownership. Those compare lanes rather than
 * statuses, so a change of status within one lane is no lane change.
 */
#include "core/reducers/TaskMoveResponsibilityPolicy.hpp"

#include "core/models/board/WorkLane.hpp"

namespace dovede::TaskMoveResponsibilityPolicy {
namespace {

using Decision = TaskMoveResponsibilityDecision;

// Two absent ids do not match here, so an unknown owner never passes for an unknown actor.
bool isSameAccount(const std::optional<UUID>& lhs, const std::optional<UUID>& rhs) {
    return lhs && rhs && *lhs == *rhs;
}

}  // namespace

Decision decision(ProjectBoardMode boardMode, WorkStatus currentStatus, WorkStatus targetStatus,
                  const std::optional<CountedResponsibility>& responsibility, const std::optional<UUID>& actorUserID,
                  const std::optional<UUID>& ownerUserID, const std::optional<UUID>& projectOwnerUserID) {
    return decision(false, boardMode, currentStatus, targetStatus, responsibility, actorUserID, ownerUserID,
                    projectOwnerUserID);
}

Decision decision(bool requiresOwner, ProjectBoardMode boardMode, WorkStatus currentStatus, WorkStatus targetStatus,
                  const std::optional<CountedResponsibility>& responsibility, const std::optional<UUID>& actorUserID,
                  const std::optional<UUID>& ownerUserID, const std::optional<UUID>& projectOwnerUserID) {
    // Here two absent ids count as the same account: an owner-only gesture with neither
    // known falls through to the tests below, which refuse it for what is missing.
    if (requiresOwner && boardMode == ProjectBoardMode::collective && ownerUserID != actorUserID) {
        return Decision::ownerRequired;
    }
    if (boardMode == ProjectBoardMode::personal) return Decision::allow;
    if (!responsibility) return Decision::responsibilityUnavailable;
    if (!actorUserID) return Decision::authenticationRequired;

    // While someone holds the task, neither lanes nor ownership count: the claimant may move it
    // anywhere, and even its owner is refused.
    if (auto claimant = responsibility->claimantUserID()) {
        return *claimant == *actorUserID ? Decision::allow : Decision::assignedToAnother;
    }

    const WorkLane targetLane = lane(targetStatus);
    // A lapsed task reopened from Done goes back through the project owner only.
    if (responsibility->isLapsed() && currentStatus == WorkStatus::complete && targetStatus != WorkStatus::complete) {
        if (!isSameAccount(projectOwnerUserID, actorUserID)) return Decision::ownerRequired;
        return targetLane == WorkLane::inProgress ? Decision::autoClaim : Decision::allow;
    }

    // Unclaimed work entering another lane needs a holder: Backlog to In Progress gives autoClaim,
    // In Progress to Done gives claimRequired.
    if (lane(currentStatus) != targetLane && targetLane != WorkLane::backlog) {
        return targetLane == WorkLane::inProgress ? Decision::autoClaim : Decision::claimRequired;
    }
    // What remains is a move within one lane or back to Backlog, which is the task owner's alone.
    return isSameAccount(ownerUserID, actorUserID) ? Decision::allow : Decision::ownerRequired;
}

Decision decisionCreatingInto(WorkStatus status, ProjectBoardMode boardMode, const std::optional<UUID>& creatorUserID) {
    if (boardMode == ProjectBoardMode::personal) return Decision::allow;
    if (!creatorUserID) return Decision::authenticationRequired;
    switch (lane(status)) {
        case WorkLane::backlog: return Decision::allow;
        case WorkLane::inProgress: return Decision::autoClaim;
        case WorkLane::done: return Decision::claimRequired;
    }
    // Reached only by a value outside the three lanes.
    return Decision::claimRequired;
}

}  // namespace dovede::TaskMoveResponsibilityPolicy

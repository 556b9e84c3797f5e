/*
 * Picks the sentence shown for a refused move or creation, and none for the decisions that let it
 * go ahead.
 */
#include "core/models/responsibility/TaskMoveResponsibilityDecision.hpp"

#include "core/models/responsibility/TaskOwnershipWording.hpp"

namespace dovede {

std::optional<std::string_view> refusalMessage(TaskMoveResponsibilityDecision decision) {
    // Has no default case, so a compiler that warns about unhandled enumerators can point out a
    // new decision that lacks a sentence.
    switch (decision) {
        case TaskMoveResponsibilityDecision::allow:
        case TaskMoveResponsibilityDecision::autoClaim: return std::nullopt;
        case TaskMoveResponsibilityDecision::assignedToAnother:
            return "This task is assigned to another member. Ask them or the project owner to release it first.";
        case TaskMoveResponsibilityDecision::authenticationRequired:
            return "Shared workspace edits require network access.";
        case TaskMoveResponsibilityDecision::responsibilityUnavailable:
            return "Task responsibility is still syncing. Try again shortly.";
        case TaskMoveResponsibilityDecision::claimRequired: return TaskOwnershipWording::claimBeforeDone;
        // Passing true selects the longer sentence, which also invites the user to take the task.
        case TaskMoveResponsibilityDecision::ownerRequired: return TaskOwnershipWording::ownerOnly(true);
    }
    return std::nullopt;
}

}  // namespace dovede

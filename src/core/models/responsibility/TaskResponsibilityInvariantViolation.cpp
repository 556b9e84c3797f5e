/*
 * Words each kind of broken claim history as one English sentence, built from the task id, event
 * type or board mode that the case carries.
 */
#include "core/models/responsibility/TaskResponsibilityInvariantViolation.hpp"

#include "core/support/types/Overloaded.hpp"

namespace dovede {

std::string TaskResponsibilityInvariantViolation::errorDescription() const {
    using V = TaskResponsibilityInvariantViolation;
    // The visitor has one lambda for each alternative and no catch-all, so adding a case to the
    // variant without giving it a sentence here fails to compile. For example, a TaskNotClaimed
    // with id T1 reads "Task T1 is not claimed."
    return std::visit(
        Overloaded{
            [](const V::DuplicateTask& c) {
                return "Responsibility history creates task " + c.itemID.rawValue + " more than once.";
            },
            [](const V::UnknownOrInactiveTask& c) {
                return "Responsibility history references missing or deleted task " + c.itemID.rawValue + ".";
            },
            [](const V::RestoreWithoutPriorDelete& c) {
                return "Responsibility history restores task " + c.itemID.rawValue + " without a prior deletion.";
            },
            [](const V::MissingActor& c) {
                // Names the event as well as the task, since this fault can arise from different
                // event types.
                return "Responsibility event " + c.eventType + " for " + c.itemID.rawValue +
                       " has no authenticated actor.";
            },
            [](const V::UnsupportedEventForBoardMode& c) {
                // Carries no task id, because the fault lies in using this event on such a board,
                // whichever task it names. The enum's raw text is made a std::string so that it
                // can be joined with +.
                return "Responsibility event " + c.eventType + " is not valid for " +
                       std::string(rawValue(c.boardMode)) + " boards.";
            },
            [](const V::TaskAlreadyClaimed& c) { return "Task " + c.itemID.rawValue + " is already claimed."; },
            [](const V::TaskNotClaimed& c) { return "Task " + c.itemID.rawValue + " is not claimed."; },
            [](const V::TaskAlreadyComplete& c) {
                return "Completed task " + c.itemID.rawValue + " cannot be claimed.";
            },
            [](const V::InvalidSelfReleaseActor& c) {
                return "Self release actor does not match the claimant for " + c.itemID.rawValue + ".";
            },
            [](const V::InvalidOwnerReleaseActor& c) {
                return "Owner release actor must be distinct from the claimant for " + c.itemID.rawValue + ".";
            },
            [](const V::WorkspaceLoadedAfterLifecycleStarted&) {
                // The explicit std::string is needed because std::visit requires the same return
                // type from every lambda, and a bare literal would return a character pointer.
                return std::string("Responsibility history contains a workspace load after task lifecycle began.");
            },
        },
        value);
}

}  // namespace dovede

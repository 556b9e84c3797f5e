#pragma once

#include <string>
#include <variant>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// A claim history that breaks the lifecycle rules of shared tasks. Each case names the
// fault; `errorDescription` words it in one sentence.
struct TaskResponsibilityInvariantViolation {
    // A task created twice, or named twice by one delete, restore or load.
    struct DuplicateTask {
        WorkItemID itemID;
        friend bool operator==(const DuplicateTask&, const DuplicateTask&) = default;
    };
    // A claim, release or delete of a task without lifecycle, or of a deleted one.
    struct UnknownOrInactiveTask {
        WorkItemID itemID;
        friend bool operator==(const UnknownOrInactiveTask&, const UnknownOrInactiveTask&) = default;
    };
    // A restore of a task that is not deleted.
    struct RestoreWithoutPriorDelete {
        WorkItemID itemID;
        friend bool operator==(const RestoreWithoutPriorDelete&, const RestoreWithoutPriorDelete&) = default;
    };
    // An envelope that needs an account names none.
    struct MissingActor {
        std::string eventType;
        WorkItemID itemID;
        friend bool operator==(const MissingActor&, const MissingActor&) = default;
    };
    // A claim or release on a personal board.
    struct UnsupportedEventForBoardMode {
        std::string eventType;
        ProjectBoardMode boardMode = ProjectBoardMode::personal;
        friend bool operator==(const UnsupportedEventForBoardMode&, const UnsupportedEventForBoardMode&) = default;
    };
    struct TaskAlreadyClaimed {
        WorkItemID itemID;
        friend bool operator==(const TaskAlreadyClaimed&, const TaskAlreadyClaimed&) = default;
    };
    struct TaskNotClaimed {
        WorkItemID itemID;
        friend bool operator==(const TaskNotClaimed&, const TaskNotClaimed&) = default;
    };
    struct TaskAlreadyComplete {
        WorkItemID itemID;
        friend bool operator==(const TaskAlreadyComplete&, const TaskAlreadyComplete&) = default;
    };
    // A self release by an account other than the claimant.
    struct InvalidSelfReleaseActor {
        WorkItemID itemID;
        friend bool operator==(const InvalidSelfReleaseActor&, const InvalidSelfReleaseActor&) = default;
    };
    // An owner release by the claimant itself.
    struct InvalidOwnerReleaseActor {
        WorkItemID itemID;
        friend bool operator==(const InvalidOwnerReleaseActor&, const InvalidOwnerReleaseActor&) = default;
    };
    // A second workspace load, or one after a task lifecycle began.
    struct WorkspaceLoadedAfterLifecycleStarted {
        friend bool operator==(const WorkspaceLoadedAfterLifecycleStarted&,
                               const WorkspaceLoadedAfterLifecycleStarted&) = default;
    };

    using Case = std::variant<DuplicateTask, UnknownOrInactiveTask, RestoreWithoutPriorDelete, MissingActor,
                              UnsupportedEventForBoardMode, TaskAlreadyClaimed, TaskNotClaimed, TaskAlreadyComplete,
                              InvalidSelfReleaseActor, InvalidOwnerReleaseActor, WorkspaceLoadedAfterLifecycleStarted>;
    Case value;

    static TaskResponsibilityInvariantViolation duplicateTask(WorkItemID id) { return {DuplicateTask{std::move(id)}}; }
    static TaskResponsibilityInvariantViolation unknownOrInactiveTask(WorkItemID id) {
        return {UnknownOrInactiveTask{std::move(id)}};
    }
    static TaskResponsibilityInvariantViolation restoreWithoutPriorDelete(WorkItemID id) {
        return {RestoreWithoutPriorDelete{std::move(id)}};
    }
    static TaskResponsibilityInvariantViolation missingActor(std::string eventType, WorkItemID id) {
        return {MissingActor{std::move(eventType), std::move(id)}};
    }
    static TaskResponsibilityInvariantViolation unsupportedEventForBoardMode(std::string eventType,
                                                                            ProjectBoardMode mode) {
        return {UnsupportedEventForBoardMode{std::move(eventType), mode}};
    }
    static TaskResponsibilityInvariantViolation taskAlreadyClaimed(WorkItemID id) {
        return {TaskAlreadyClaimed{std::move(id)}};
    }
    static TaskResponsibilityInvariantViolation taskNotClaimed(WorkItemID id) { return {TaskNotClaimed{std::move(id)}}; }
    static TaskResponsibilityInvariantViolation taskAlreadyComplete(WorkItemID id) {
        return {TaskAlreadyComplete{std::move(id)}};
    }
    static TaskResponsibilityInvariantViolation invalidSelfReleaseActor(WorkItemID id) {
        return {InvalidSelfReleaseActor{std::move(id)}};
    }
    static TaskResponsibilityInvariantViolation invalidOwnerReleaseActor(WorkItemID id) {
        return {InvalidOwnerReleaseActor{std::move(id)}};
    }
    static TaskResponsibilityInvariantViolation workspaceLoadedAfterLifecycleStarted() {
        return {WorkspaceLoadedAfterLifecycleStarted{}};
    }

    // The sentence that names the fault.
    std::string errorDescription() const;

    friend bool operator==(const TaskResponsibilityInvariantViolation&,
                           const TaskResponsibilityInvariantViolation&) = default;
};

}  // namespace dovede

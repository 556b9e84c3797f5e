#pragma once

#include <optional>
#include <unordered_map>
#include <variant>

#include "core/models/responsibility/TaskResponsibility.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Who holds each task of a shared project, folded from the project's server envelopes
// (or seeded from a list of tasks and their recorded owners). It lives in memory only and
// is rebuilt whenever it is needed. The client's view: it never stands in for the
// server's own checks.
struct TaskResponsibilityState {
    // One task's place in its history. Read through the accessors below; only the fold
    // writes it.
    struct Lifecycle {
        struct Active {
            TaskResponsibility responsibility;
            // The task's last folded status.
            WorkStatus status = WorkStatus::backlog;
            friend bool operator==(const Active&, const Active&) = default;
        };
        // A tombstone: the task may come back, with the responsibility kept here.
        struct Deleted {
            TaskResponsibility priorResponsibility;
            friend bool operator==(const Deleted&, const Deleted&) = default;
        };

        std::variant<Active, Deleted> value;

        static Lifecycle active(TaskResponsibility responsibility, WorkStatus status) {
            return {Active{std::move(responsibility), status}};
        }
        static Lifecycle deleted(TaskResponsibility priorResponsibility) {
            return {Deleted{std::move(priorResponsibility)}};
        }

        const Active* asActive() const { return std::get_if<Active>(&value); }
        const Deleted* asDeleted() const { return std::get_if<Deleted>(&value); }

        friend bool operator==(const Lifecycle&, const Lifecycle&) = default;
    };

    // One entry per task the history has created, kept after deletion.
    std::unordered_map<WorkItemID, Lifecycle> lifecycles;
    // A workspace load has been folded, or the state was seeded with at least one task.
    bool didLoadWorkspace = false;
    // The account that created each task, where the creating envelope named one.
    std::unordered_map<WorkItemID, UUID> creators;
    // Built by `seeded` rather than by folding the history.
    bool isSeeded = false;

    friend bool operator==(const TaskResponsibilityState&, const TaskResponsibilityState&) = default;

    // The starting point of every fold of a whole history.
    static TaskResponsibilityState empty() { return {}; }

    // A state built from the tasks alive on the server, their recorded owners and their
    // creators, for boards rebuilt without their claim history. Owner and creator entries
    // of tasks that are not among the active items are ignored.
    static TaskResponsibilityState seeded(const std::unordered_map<WorkItemID, WorkItem>& activeItems,
                                          const std::unordered_map<WorkItemID, UUID>& owners,
                                          const std::unordered_map<WorkItemID, UUID>& creators);

    // Whether the state was derived from the event history.
    bool derivesOwnership() const { return !isSeeded; }

    // The responsibility of an active task; absent for unknown and deleted tasks.
    std::optional<TaskResponsibility> responsibility(const WorkItemID& itemID) const;
    std::optional<UUID> creator(const WorkItemID& itemID) const;
    // The responsibilities of the active tasks.
    std::unordered_map<WorkItemID, TaskResponsibility> responsibilities() const;
    // The claimant of every active claimed task.
    std::unordered_map<WorkItemID, UUID> owners() const;
};

}  // namespace dovede

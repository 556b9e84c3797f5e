#pragma once

#include <variant>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {

// What applying one change to a local project did.
struct DispatchResult {
    // Nothing to record: the snapshot passed in, unchanged; nothing was written.
    struct NoChange {
        WorkspaceSnapshot snapshot;
        friend bool operator==(const NoChange&, const NoChange&) = default;
    };
    // The new snapshot, and the events reduced into it and appended to the log, in order.
    struct Changed {
        WorkspaceSnapshot snapshot;
        std::vector<WorkspaceEvent> events;
        friend bool operator==(const Changed&, const Changed&) = default;
    };

    using Value = std::variant<NoChange, Changed>;
    Value value;

    static DispatchResult noChange(WorkspaceSnapshot snapshot) { return {NoChange{std::move(snapshot)}}; }
    static DispatchResult changed(WorkspaceSnapshot snapshot, std::vector<WorkspaceEvent> events) {
        return {Changed{std::move(snapshot), std::move(events)}};
    }

    // The snapshot to keep: the one passed in, or the new one.
    const WorkspaceSnapshot& snapshot() const {
        return std::visit([](const auto& result) -> const WorkspaceSnapshot& { return result.snapshot; }, value);
    }
    const Changed* changedResult() const { return std::get_if<Changed>(&value); }
    bool isChanged() const { return std::holds_alternative<Changed>(value); }

    friend bool operator==(const DispatchResult&, const DispatchResult&) = default;
};

}  // namespace dovede

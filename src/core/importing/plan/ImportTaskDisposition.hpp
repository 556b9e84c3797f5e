/*
 * Holds either a status or the choice to skip, never both, so a skipped row cannot carry a
 * leftover status.
 */
#pragma once

#include <optional>
#include <variant>

#include "core/models/workspace/WorkStatus.hpp"

namespace dovede {

// What a source row becomes: a task with a status, or nothing (`skip`). Only backlog and
// in-motion survive validation.
struct ImportTaskDisposition {
    struct Active {
        WorkStatus status = WorkStatus::backlog;
        friend bool operator==(const Active&, const Active&) = default;
    };
    struct Skip {
        friend bool operator==(const Skip&, const Skip&) = default;
    };

    // Active comes first, so a value-initialised disposition is active with backlog, not skipped.
    std::variant<Active, Skip> value;

    // Accepts any WorkStatus; one that cannot be imported is caught later by validation as
    // unmappedStatus.
    static ImportTaskDisposition active(WorkStatus status) { return {Active{status}}; }
    static ImportTaskDisposition skip() { return {Skip{}}; }
    static ImportTaskDisposition backlog() { return active(WorkStatus::backlog); }
    static ImportTaskDisposition inMotion() { return active(WorkStatus::inMotion); }

    bool isSkip() const { return std::holds_alternative<Skip>(value); }
    // Empty exactly when the row is skipped, so check isSkip before dereferencing.
    std::optional<WorkStatus> activeStatus() const {
        if (const auto* active = std::get_if<Active>(&value)) return active->status;
        return std::nullopt;
    }

    friend bool operator==(const ImportTaskDisposition&, const ImportTaskDisposition&) = default;
};

}  // namespace dovede

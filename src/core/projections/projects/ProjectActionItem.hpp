#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/projects/ProjectLifecycleAction.hpp"

namespace dovede {

// One lifecycle action of a shared project as its menu offers it: enabled, or disabled
// with the sentence that says why (none while it waits only for work in flight).
struct ProjectActionItem {
    using Kind = ProjectLifecycleAction;

    Kind kind = Kind::leave;
    bool isEnabled = false;
    std::optional<std::string> disabledReason;

    // "Transfer Ownership…", "Move to a Team…", "Delete Project…" or "Leave Project…".
    static std::string_view title(Kind kind) {
        switch (kind) {
            case Kind::transfer: return "Transfer Ownership\u2026";
            case Kind::move: return "Move to a Team\u2026";
            case Kind::remove: return "Delete Project\u2026";
            case Kind::leave: return "Leave Project\u2026";
        }
        return {};
    }
    std::string_view title() const { return title(kind); }
    bool isDestructive() const { return kind == Kind::remove || kind == Kind::leave; }

    friend bool operator==(const ProjectActionItem&, const ProjectActionItem&) = default;
};

}  // namespace dovede

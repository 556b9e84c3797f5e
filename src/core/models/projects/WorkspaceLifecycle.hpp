#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Whether a workspace or a local project is deleted and, if so, until when it can be
// restored. The projects screens show its restore-window texts.
struct WorkspaceLifecycle {
    struct Deleted {
        Instant at;
        // Who deleted it; a local deletion never records anyone.
        std::optional<UUID> by;
        Instant restorableUntil;
        friend bool operator==(const Deleted&, const Deleted&) = default;
        std::size_t hashValue() const { return Hasher{}.combineAll(at, by, restorableUntil).finalize(); }
    };
    struct Live {
        friend bool operator==(const Live&, const Live&) = default;
        std::size_t hashValue() const { return 0; }
    };

    using Value = std::variant<Deleted, Live>;
    Value value = Live{};

    // How long a deleted workspace can be restored: 36 hours.
    static constexpr double retention = 129'600;

    static WorkspaceLifecycle deleted(Instant at, std::optional<UUID> by, Instant restorableUntil) {
        return {Deleted{at, by, restorableUntil}};
    }
    static WorkspaceLifecycle live() { return {Live{}}; }

    bool isDeleted() const { return std::holds_alternative<Deleted>(value); }
    // The deletion, or null for a live value.
    const Deleted* deletion() const { return std::get_if<Deleted>(&value); }

    // "Deleted. Restorable for N more hours." (days when 48 hours or more remain), or the
    // sentence for a window that has passed; absent when live.
    std::optional<std::string> restoreWindowPhrase(Instant now) const;
    // Whole days left, any part of a day counting as one; 0 once the window has passed;
    // absent when live.
    std::optional<std::int64_t> daysRemaining(Instant now) const;
    // "36 hours": completes the delete confirmation sentence.
    static std::string retentionPhrase();

    friend bool operator==(const WorkspaceLifecycle&, const WorkspaceLifecycle&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceLifecycle::Deleted);
DOVEDE_STD_HASH(dovede::WorkspaceLifecycle::Live);
DOVEDE_STD_HASH(dovede::WorkspaceLifecycle);

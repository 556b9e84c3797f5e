#pragma once

#include <optional>
#include <variant>

#include "core/support/time/Instant.hpp"

namespace dovede {

// Whether the board shows the project as last synced, or saved reports while the
// project waits for an update; either way, when its agent reports were last synced.
struct AgentBoardFreshness {
    struct Current {
        std::optional<Instant> lastSync;
        friend bool operator==(const Current&, const Current&) = default;
    };
    struct Stale {
        std::optional<Instant> lastSync;
        friend bool operator==(const Stale&, const Stale&) = default;
    };
    std::variant<Current, Stale> value;

    static AgentBoardFreshness current(std::optional<Instant> lastSync) { return {Current{lastSync}}; }
    static AgentBoardFreshness stale(std::optional<Instant> lastSync) { return {Stale{lastSync}}; }

    bool isStale() const { return std::holds_alternative<Stale>(value); }
    std::optional<Instant> lastSync() const {
        return std::visit([](const auto& c) { return c.lastSync; }, value);
    }

    friend bool operator==(const AgentBoardFreshness&, const AgentBoardFreshness&) = default;
};

}  // namespace dovede

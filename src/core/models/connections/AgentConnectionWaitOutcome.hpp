#pragma once

#include <cstdint>
#include <optional>

#include "core/models/connections/AgentConnection.hpp"

namespace dovede {

// How a wait for a new connection of one kind on one project ended.
struct AgentConnectionWaitOutcome {
    enum class Kind : std::uint8_t {
        // A new connection reached `connected`.
        connected,
        // A new connection appeared but was not yet connected when time ran out.
        approvedAwaitingFirstRequest,
        // No new connection appeared in time.
        nothingYet,
        // The wait was cancelled or its account changed.
        stopped,
    };

    Kind kind = Kind::nothingYet;
    // Present for `connected` and `approvedAwaitingFirstRequest`.
    std::optional<AgentConnection> connection;

    static AgentConnectionWaitOutcome connected(AgentConnection connection) {
        return {Kind::connected, std::move(connection)};
    }
    static AgentConnectionWaitOutcome approvedAwaitingFirstRequest(AgentConnection connection) {
        return {Kind::approvedAwaitingFirstRequest, std::move(connection)};
    }
    static AgentConnectionWaitOutcome nothingYet() { return {Kind::nothingYet, std::nullopt}; }
    static AgentConnectionWaitOutcome stopped() { return {Kind::stopped, std::nullopt}; }

    friend bool operator==(const AgentConnectionWaitOutcome&, const AgentConnectionWaitOutcome&) = default;
};

}  // namespace dovede

/*
 * Words an agent connection's app, status and age for display, and picks connections out of a list
 * by app and project. The functions keep no state: lists are passed in and results are new values,
 * and the current time is an argument, so the same input gives the same text. The status line
 * builds on the relative time; the other functions stand alone.
 */
#include "core/projections/connections/AgentConnectionsPresentation.hpp"

#include <algorithm>
#include <cstdint>

namespace dovede::AgentConnectionsPresentation {

std::string_view title(AgentConnectionClientKind kind) {
    switch (kind) {
    case AgentConnectionClientKind::claude: return "Claude";
    case AgentConnectionClientKind::chatgpt: return "ChatGPT";
    case AgentConnectionClientKind::codex: return "Codex";
    case AgentConnectionClientKind::other: break;
    }
    // Placed after the switch, so a value outside the listed enumerators also gets this title. The
    // views refer to string literals and stay valid for the whole run.
    return "Other apps";
}

AgentConnectionAction action(const AgentConnection& connection) {
    switch (connection.status) {
    case AgentConnectionStatus::awaitingVerification: return AgentConnectionAction::checkStatus;
    case AgentConnectionStatus::reconnectRequired: return AgentConnectionAction::reconnect;
    case AgentConnectionStatus::disconnected: return AgentConnectionAction::connectAgain;
    case AgentConnectionStatus::connected:
    // Lost project access has no follow-up action, just like a working or an unknown connection.
    case AgentConnectionStatus::projectAccessRemoved:
    case AgentConnectionStatus::unknown: break;
    }
    return AgentConnectionAction::none;
}

std::string relative(Instant date, Instant now) {
    // The limits are in seconds and each division drops the fraction: 90 gives "1 min ago", 3,599
    // gives "59 min ago" and 86,399 gives "23 h ago". A future date gives a negative value and
    // falls under the first limit.
    const double elapsed = now.secondsSince(date);
    if (elapsed < 90) return "just now";
    if (elapsed < 3'600) return std::to_string(static_cast<std::int64_t>(elapsed / 60)) + " min ago";
    if (elapsed < 86'400) return std::to_string(static_cast<std::int64_t>(elapsed / 3'600)) + " h ago";
    const auto days = static_cast<std::int64_t>(elapsed / 86'400);
    // Means 24 to just under 48 hours of elapsed time, not the previous calendar day: 172,799
    // seconds is still "yesterday", 172,800 is "2 days ago".
    if (days == 1) return "yesterday";
    return std::to_string(days) + " days ago";
}

std::optional<AgentConnection> newConnection(const std::vector<AgentConnection>& connections,
                                             AgentConnectionClientKind kind, const UUID& projectID,
                                             const std::unordered_set<UUID>& excluding) {
    for (const AgentConnection& connection : connections) {
        if (connection.clientKind != kind || connection.projectID != projectID) continue;
        // Any status but disconnected is accepted, so a match may still be waiting for
        // verification or need a reconnect.
        if (excluding.contains(connection.id) || connection.status == AgentConnectionStatus::disconnected) continue;
        return connection;
    }
    return std::nullopt;
}

std::vector<AgentConnection> connections(const std::vector<AgentConnection>& all, AgentConnectionClientKind kind) {
    std::vector<AgentConnection> kept;
    std::ranges::copy_if(all, std::back_inserter(kept),
                         [kind](const AgentConnection& connection) { return connection.clientKind == kind; });
    // The sort must be stable, because the comparison looks at creation time alone and ties have
    // to keep their incoming order.
    std::ranges::stable_sort(kept, [](const AgentConnection& lhs, const AgentConnection& rhs) {
        return lhs.createdAt > rhs.createdAt;
    });
    return kept;
}

std::string summary(const std::vector<AgentConnection>& connections) {
    const auto count = [&connections](auto&& test) {
        return static_cast<std::int64_t>(std::ranges::count_if(connections, test));
    };
    const std::int64_t reconnecting = count([](const AgentConnection& connection) {
        return connection.status == AgentConnectionStatus::reconnectRequired;
    });
    // Reconnections hide the rest of the list: one of them beside three connected entries still
    // gives "Needs reconnecting".
    if (reconnecting == 1) return "Needs reconnecting";
    if (reconnecting > 1) return std::to_string(reconnecting) + " need reconnecting";
    const std::int64_t live = count([](const AgentConnection& connection) {
        // Narrower than "not disconnected": a list holding only connections with lost access or an
        // unknown status reads "Not connected".
        return connection.status == AgentConnectionStatus::connected ||
               connection.status == AgentConnectionStatus::awaitingVerification;
    });
    if (live == 0) return "Not connected";
    if (live == 1) return "Connected";
    return std::to_string(live) + " connections";
}

std::string statusLine(const AgentConnection& connection, Instant now) {
    switch (connection.status) {
    case AgentConnectionStatus::connected:
        // A connection can be connected without a recorded use; the optional must be tested before
        // the line below dereferences it.
        if (!connection.lastUsedAt) return "Connected";
        return "Connected \u00B7 last used " + relative(*connection.lastUsedAt, now);
    case AgentConnectionStatus::awaitingVerification: return "Approved \u2014 waiting for the app's first request";
    case AgentConnectionStatus::reconnectRequired:
        if (connection.revokedReason == "reuse_detected") return "Signed out for safety \u2014 reconnect from the app";
        return "Reconnect required \u2014 it was unused for too long";
    case AgentConnectionStatus::projectAccessRemoved:
        return "No access to this project any more \u2014 ask its owner, or turn agents back on";
    case AgentConnectionStatus::disconnected: return "Disconnected";
    case AgentConnectionStatus::unknown: break;
    }
    return "Status unavailable";
}

}  // namespace dovede::AgentConnectionsPresentation

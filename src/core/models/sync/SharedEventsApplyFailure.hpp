#pragma once

#include <string>
#include <variant>

#include "core/models/sharing/SharedWorkspaceAPIError.hpp"

namespace dovede {

// Why server events were not applied to the open shared board. `Cancelled` means the work
// went stale (another account, server, project or scope took over) and is dropped
// quietly; the other cases carry what the caller reports.
struct SharedEventsApplyFailure {
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };
    // A failure of the server, the transfer, or the event cache (worded as the server's
    // transport failure so callers report it the same way).
    struct Server {
        SharedWorkspaceAPIError error;
        friend bool operator==(const Server&, const Server&) = default;
    };
    // The events could not be taken in (an agent-task batch or a claim that does not
    // replay, an unreadable local log, the bindings file not saved); the sentence says why.
    struct Rejected {
        std::string message;
        friend bool operator==(const Rejected&, const Rejected&) = default;
    };

    using Value = std::variant<Cancelled, Server, Rejected>;
    Value value;

    static SharedEventsApplyFailure cancelled() { return {Cancelled{}}; }
    static SharedEventsApplyFailure server(SharedWorkspaceAPIError error) { return {Server{std::move(error)}}; }
    static SharedEventsApplyFailure rejected(std::string message) { return {Rejected{std::move(message)}}; }

    bool isCancelled() const { return std::holds_alternative<Cancelled>(value); }

    friend bool operator==(const SharedEventsApplyFailure&, const SharedEventsApplyFailure&) = default;
};

}  // namespace dovede

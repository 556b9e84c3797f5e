#pragma once

#include <chrono>
#include <variant>

#include "core/models/sync/SharedEditWindows.hpp"

namespace dovede {

// When a staged shared edit is sent: after a delay, not at all, or at once.
struct CommitTiming {
    struct After {
        std::chrono::milliseconds delay;
        friend bool operator==(const After&, const After&) = default;
    };
    struct Nothing {
        friend bool operator==(const Nothing&, const Nothing&) = default;
    };
    struct Now {
        friend bool operator==(const Now&, const Now&) = default;
    };

    std::variant<After, Nothing, Now> value = Nothing{};

    static CommitTiming after(std::chrono::milliseconds delay) { return {After{delay}}; }
    static CommitTiming nothing() { return {Nothing{}}; }
    static CommitTiming now() { return {Now{}}; }

    // Nothing to send and no write outstanding: nothing. Otherwise at once when due, else
    // after the edit window. A draft without changes still commits while writes are
    // outstanding, so that the lane drains in order.
    static CommitTiming of(bool hasChanges, bool laneBusy, bool isDue, SharedEditWindows windows) {
        if (!hasChanges && !laneBusy) return nothing();
        if (isDue) return now();
        return after(windows.edit);
    }

    friend bool operator==(const CommitTiming&, const CommitTiming&) = default;
};

}  // namespace dovede

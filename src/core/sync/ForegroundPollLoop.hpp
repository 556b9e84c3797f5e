#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/concurrency/TimerHandle.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

class Scheduler;

// The signed-in window's poll of shared state: one tick when it starts, then the next one a
// fixed interval after the previous tick has returned, so ticks never overlap. Following
// another account, or none (the window left the active phase), ends the running loop: no
// further tick starts, and a tick still running is cancelled. The window coming back keeps
// the cadence: for the account whose tick ran last, the first tick waits until the interval
// has passed since that tick returned (or was cut short), and runs at once only when it has;
// for another account it runs at once. Main thread only.
class ForegroundPollLoop {
public:
    using Tick = std::function<Task<void>()>;

    ForegroundPollLoop(Scheduler& scheduler, Tick tick, double intervalSeconds);
    ForegroundPollLoop(const ForegroundPollLoop&) = delete;
    ForegroundPollLoop& operator=(const ForegroundPollLoop&) = delete;

    // Runs the loop for `account`; the account it already runs for changes nothing.
    void follow(std::optional<UUID> account);
    const std::optional<UUID>& account() const { return account_; }

private:
    void runTick(std::uint64_t generation);
    void scheduleTick(double delaySeconds, std::uint64_t generation);

    Scheduler& scheduler_;
    Tick tick_;
    double intervalSeconds_;
    std::optional<UUID> account_;
    std::uint64_t generation_ = 0;
    // The account whose tick ran last, and when that tick returned or was cut short; a tick
    // running now has no end yet.
    std::optional<UUID> lastTickAccount_;
    std::optional<Instant> lastTickEndedAt_;
    bool ticking_ = false;
    TimerHandle next_;
    // Last: the tick's completion captures `this`.
    TaskScope tasks_;
};

}  // namespace dovede

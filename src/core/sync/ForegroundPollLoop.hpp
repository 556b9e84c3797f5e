#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/concurrency/TimerHandle.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

class Scheduler;

// The signed-in window's poll of shared state: one tick at once when it starts, then the
// next one a fixed interval after the previous tick has returned, so ticks never overlap.
// Following another account, or none (the window left the active phase), ends the running
// loop: no further tick starts, and a tick still running is cancelled. Main thread only.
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

    Scheduler& scheduler_;
    Tick tick_;
    double intervalSeconds_;
    std::optional<UUID> account_;
    std::uint64_t generation_ = 0;
    TimerHandle next_;
    // Last: the tick's completion captures `this`.
    TaskScope tasks_;
};

}  // namespace dovede

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/time/WorkspaceClock.hpp"

namespace dovede {

class ManualMainQueue;

// A scheduler for tests whose time moves only when the test says so. It is also a
// `WorkspaceClock`, so a store under test reads the same time its timers run on.
class VirtualScheduler final : public Scheduler, public WorkspaceClock {
public:
    explicit VirtualScheduler(Instant start = Instant::fromReferenceSeconds(801144000));
    VirtualScheduler(const VirtualScheduler&) = delete;
    VirtualScheduler& operator=(const VirtualScheduler&) = delete;
    // Timers still pending are destroyed without running.
    ~VirtualScheduler() override;

    Instant now() const override { return now_; }
    [[nodiscard]] TimerHandle schedule(double delaySeconds, Closure closure) override;

    // Moves time forward by `seconds`, firing every timer that falls due on the way in due
    // order (ties in scheduling order), with `now()` at each timer's due time while it
    // runs; timers scheduled by fired closures fire too when they fall due in the window.
    void advance(double seconds);
    // The same, but runs `queue` until idle at the start and after each timer, so that
    // tasks sleeping through the scheduler and resuming through the queue move along with
    // time (a task that sleeps in a loop wakes once per period).
    void advance(double seconds, ManualMainQueue& queue);

    // Timers neither fired nor cancelled.
    std::size_t pendingCount() const;
    std::optional<Instant> nextDueTime() const;

private:
    struct Timer {
        Closure closure;
        std::shared_ptr<TimerHandle::State> state;
    };
    using Key = std::pair<Instant, std::uint64_t>;

    void purgeCancelled();
    bool fireNextDueBy(Instant limit);

    Instant now_;
    std::uint64_t nextSequence_ = 0;
    std::map<Key, Timer> timers_;
};

}  // namespace dovede

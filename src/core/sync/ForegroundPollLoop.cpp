#include "core/sync/ForegroundPollLoop.hpp"

#include "core/support/concurrency/Scheduler.hpp"

namespace dovede {

ForegroundPollLoop::ForegroundPollLoop(Scheduler& scheduler, Tick tick, double intervalSeconds)
    : scheduler_(scheduler), tick_(std::move(tick)), intervalSeconds_(intervalSeconds) {}

void ForegroundPollLoop::follow(std::optional<UUID> account) {
    if (account == account_) return;
    account_ = account;
    ++generation_;
    next_.cancel();
    // A tick cut short sent what it sent: the cadence counts from here.
    if (ticking_) {
        ticking_ = false;
        lastTickEndedAt_ = scheduler_.now();
    }
    tasks_.cancelAll();
    if (!account_ || !tick_) return;
    // A window restored again and again polls no more often than one left in front.
    double wait = 0;
    if (account_ == lastTickAccount_ && lastTickEndedAt_) {
        wait = intervalSeconds_ - scheduler_.now().secondsSince(*lastTickEndedAt_);
    }
    if (wait > 0) {
        scheduleTick(wait, generation_);
    } else {
        runTick(generation_);
    }
}

void ForegroundPollLoop::runTick(std::uint64_t generation) {
    lastTickAccount_ = account_;
    ticking_ = true;
    tasks_.start(tick_(), [this, generation] {
        if (generation != generation_) return;
        ticking_ = false;
        lastTickEndedAt_ = scheduler_.now();
        scheduleTick(intervalSeconds_, generation);
    });
}

void ForegroundPollLoop::scheduleTick(double delaySeconds, std::uint64_t generation) {
    next_ = scheduler_.schedule(delaySeconds, [this, generation] {
        if (generation == generation_) runTick(generation);
    });
}

}  // namespace dovede

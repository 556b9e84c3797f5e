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
    tasks_.cancelAll();
    if (account_ && tick_) runTick(generation_);
}

void ForegroundPollLoop::runTick(std::uint64_t generation) {
    tasks_.start(tick_(), [this, generation] {
        if (generation != generation_) return;
        next_ = scheduler_.schedule(intervalSeconds_, [this, generation] {
            if (generation == generation_) runTick(generation);
        });
    });
}

}  // namespace dovede

/*
 * Keeps timers in a map ordered by due time, then by sequence number, and moves time only through
 * `advance`. Both overloads fix a target and call `fireNextDueBy` until nothing is due by it, so
 * timers added by a firing closure join the same pass. Cancelling only sets a flag in the shared
 * state; the entry stays in the map until the next purge.
 */
#include "core/support/concurrency/VirtualScheduler.hpp"

#include <algorithm>

#include "core/support/concurrency/ManualMainQueue.hpp"

namespace dovede {

VirtualScheduler::VirtualScheduler(Instant start) : now_(start) {}

VirtualScheduler::~VirtualScheduler() {
    // Dropping a closure may release a task, which cancels its timer here: take the timers
    // out first, and repeat in case teardown scheduled more.
    while (!timers_.empty()) {
        std::map<Key, Timer> dropped;
        dropped.swap(timers_);
        dropped.clear();
    }
}

TimerHandle VirtualScheduler::schedule(double delaySeconds, Closure closure) {
    auto state = std::make_shared<TimerHandle::State>();
    // A negative delay counts as 0, so no timer is due before the current time.
    const Instant due = now_.addingSeconds(std::max(delaySeconds, 0.0));
    timers_.emplace(Key{due, nextSequence_++}, Timer{std::move(closure), state});
    return TimerHandle(state);
}

void VirtualScheduler::purgeCancelled() {
    std::erase_if(timers_, [](const auto& entry) { return entry.second.state->cancelled; });
}

bool VirtualScheduler::fireNextDueBy(Instant limit) {
    purgeCancelled();
    if (timers_.empty() || timers_.begin()->first.first > limit) return false;
    // The node leaves the map before its closure runs: the closure may schedule timers freely, and
    // stays alive until its call returns.
    auto node = timers_.extract(timers_.begin());
    now_ = node.key().first;
    Timer& timer = node.mapped();
    timer.state->fired = true;
    timer.closure();
    return true;
}

void VirtualScheduler::advance(double seconds) {
    const Instant target = now_.addingSeconds(std::max(seconds, 0.0));
    while (fireNextDueBy(target)) {
    }
    // With one timer due at 4, advancing from 0 by 10 fires it at 4 and ends at 10. `max` keeps
    // time from going back if a closure advanced further itself.
    now_ = std::max(now_, target);
}

void VirtualScheduler::advance(double seconds, ManualMainQueue& queue) {
    const Instant target = now_.addingSeconds(std::max(seconds, 0.0));
    queue.runUntilIdle();
    while (fireNextDueBy(target)) queue.runUntilIdle();
    now_ = std::max(now_, target);
}

std::size_t VirtualScheduler::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& entry) { return !entry.second.state->cancelled; }));
}

std::optional<Instant> VirtualScheduler::nextDueTime() const {
    for (const auto& [key, timer] : timers_) {
        // Cancelled entries may not be purged yet; in key order, the first live one is the
        // earliest.
        if (!timer.state->cancelled) return key.first;
    }
    return std::nullopt;
}

}  // namespace dovede

/*
 * Keeps the queue in which requests take turns at writing one project. A request enters through
 * `join`, which gives it the turn at once when nobody holds it, then sleeps in `await` until it
 * leads or is answered. The holder takes or answers other requests and finishes with `handOn`.
 * Changes to the line raise a counter, which is what `awaitChange` watches.
 */
#include "devserver/logs/WriteLine.hpp"

#include <algorithm>

namespace dovede::devserver {

void WriteLine::changed() {
    ++changes_;
    lineChanged_.notify_all();
}

void WriteLine::join(const std::shared_ptr<LineWaiter>& waiter) {
    line_.push_back(waiter);
    waiter->inLine = true;
    if (!held_) {
        held_ = true;
        waiter->leads = true;
    }
    changed();
}

bool WriteLine::await(std::unique_lock<std::mutex>& lock, LineWaiter& waiter) {
    // The condition is tested before sleeping, so a request that `join` made the leader returns at
    // once.
    if (waiter.woken.wait_until(lock, waiter.deadline, [&] { return waiter.leads || waiter.answered; })) return true;
    if (waiter.inLine) {
        std::erase_if(line_, [&](const auto& waiting) { return waiting.get() == &waiter; });
        waiter.inLine = false;
        changed();
    }
    return false;
}

void WriteLine::answer(LineWaiter& waiter) {
    take(waiter);
    waiter.answered = true;
    waiter.woken.notify_one();
}

void WriteLine::take(LineWaiter& waiter) {
    if (!waiter.inLine) return;
    waiter.taken = true;
    std::erase_if(line_, [&](const auto& waiting) { return waiting.get() == &waiter; });
    waiter.inLine = false;
    changed();
}

void WriteLine::putBack(const std::shared_ptr<LineWaiter>& waiter) {
    // An answered request must not wait again, and one still in line would stand there twice.
    if (waiter->inLine || waiter->answered) return;
    line_.push_front(waiter);
    waiter->inLine = true;
    waiter->taken = false;
    changed();
}

void WriteLine::handOn() {
    for (const auto& waiting : line_) {
        // A request that holds the turn already (an append that leads its group) is not
        // handed it again.
        if (waiting->leads) continue;
        // `held_` stays true here, so a newcomer in `join` cannot take the turn before the woken
        // request runs.
        waiting->leads = true;
        waiting->woken.notify_one();
        return;
    }
    held_ = false;
}

void WriteLine::awaitChange(std::unique_lock<std::mutex>& lock, Clock::time_point until) {
    // Only changes after this point count; comparing with the count also filters out spurious
    // wake-ups.
    const std::uint64_t seen = changes_;
    lineChanged_.wait_until(lock, until, [&] { return changes_ != seen; });
}

std::vector<std::shared_ptr<LineWaiter>> WriteLine::waiting(LineWaiter::Kind kind) const {
    std::vector<std::shared_ptr<LineWaiter>> found;
    for (const auto& waiting : line_) {
        if (waiting->kind == kind) found.push_back(waiting);
    }
    return found;
}

std::size_t WriteLine::count(LineWaiter::Kind kind) const {
    return static_cast<std::size_t>(
        std::count_if(line_.begin(), line_.end(), [&](const auto& waiting) { return waiting->kind == kind; }));
}

}  // namespace dovede::devserver

#include "devserver/tables/WriteLockWaits.hpp"

#include <sqlite3.h>

#include <thread>

namespace dovede::devserver {

namespace {

std::int64_t writeWaitNanoseconds(std::chrono::steady_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

}  // namespace

void WriteLockWaits::install(sqlite3* connection, bool tells) {
    waiters_.push_back(Waiter{this, tells});
    sqlite3_busy_handler(connection, &WriteLockWaits::busy, &waiters_.back());
}

int WriteLockWaits::busy(void* argument, int count) {
    // A connection is used by one thread at a time, so its own wait's start is its own.
    auto& waiter = *static_cast<Waiter*>(argument);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) waiter.since = now;
    if (now - waiter.since >= waiter.owner->patience_) return 0;
    if (waiter.tells) waiter.owner->lastWait_.store(writeWaitNanoseconds(now), std::memory_order_relaxed);
    std::this_thread::sleep_for(lookEvery);
    return 1;
}

bool WriteLockWaits::waiterSeen(std::chrono::microseconds within) const {
    const std::int64_t last = lastWait_.load(std::memory_order_relaxed);
    return last != 0 &&
           writeWaitNanoseconds(std::chrono::steady_clock::now()) - last <=
               std::chrono::duration_cast<std::chrono::nanoseconds>(within).count();
}

void WriteLockWaits::letWaitersIn(std::chrono::milliseconds atMost) const {
    // A waiter looks every `lookEvery` (later on a busy machine): one not seen for several
    // of those has the lock, or has given up.
    const auto until = std::chrono::steady_clock::now() + atMost;
    while (waiterSeen(8 * lookEvery) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(lookEvery);
    }
}

}  // namespace dovede::devserver

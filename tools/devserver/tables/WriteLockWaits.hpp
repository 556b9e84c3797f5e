#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>

struct sqlite3;

namespace dovede::devserver {

// How the connections of one database wait for its write lock. SQLite's own wait sleeps
// longer and longer between looks (up to 100 ms), so a long write done in short
// transactions one after the other, freeing the lock only for a moment between them, would
// keep a waiting writer out for good. Here a waiter looks often, until its deadline, and
// tells that it waits; a long write asks `waiterSeen` between its transactions and leaves
// the lock free a moment while one does.
class WriteLockWaits {
public:
    explicit WriteLockWaits(std::chrono::milliseconds patience) : patience_(patience) {}
    WriteLockWaits(const WriteLockWaits&) = delete;
    WriteLockWaits& operator=(const WriteLockWaits&) = delete;

    // Makes the connection wait this way; a connection that `tells` makes its waits seen.
    // Lives as long as the connection is used.
    void install(sqlite3* connection, bool tells);
    // Whether a telling connection waited for the lock within `within`.
    bool waiterSeen(std::chrono::microseconds within) const;
    // Lets writers that wait take the lock before a long write's next piece: while one was
    // seen waiting lately, waits a moment with the lock free, at most `atMost` in all.
    void letWaitersIn(std::chrono::milliseconds atMost) const;

    // How often a waiter looks.
    static constexpr std::chrono::microseconds lookEvery{250};

private:
    struct Waiter {
        WriteLockWaits* owner;
        bool tells;
        std::chrono::steady_clock::time_point since{};
    };
    static int busy(void* waiter, int count);

    std::chrono::milliseconds patience_;
    std::deque<Waiter> waiters_;
    // When a telling connection last looked, in steady-clock nanoseconds.
    std::atomic<std::int64_t> lastWait_{0};
};

}  // namespace dovede::devserver

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace dovede::testing {

// Holds the server's work for one account at a hook (a piece of a long answer, a piece of a
// share) while closed, past the first `letThrough` passes: each waits, at most ten seconds,
// until the test opens it again. Other accounts pass at once.
class AccountGate {
public:
    void close(const std::string& accountID, int letThrough = 0) {
        std::lock_guard lock(mutex_);
        held_ = accountID;
        letThrough_ = letThrough;
        closed_ = true;
    }
    void open() {
        std::lock_guard lock(mutex_);
        closed_ = false;
        changed_.notify_all();
    }
    void pass(const std::string& accountID) {
        std::unique_lock lock(mutex_);
        if (!closed_ || accountID != held_) return;
        if (letThrough_ > 0) {
            --letThrough_;
            return;
        }
        ++waiting_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !closed_; });
        --waiting_;
    }
    // Whether `count` passes wait at the gate within `within`.
    bool waitForWaiting(int count, std::chrono::milliseconds within) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, within, [&] { return waiting_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string held_;
    int letThrough_ = 0;
    bool closed_ = false;
    int waiting_ = 0;
};

}  // namespace dovede::testing

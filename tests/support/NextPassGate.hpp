#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace dovede::testing {

// Holds the next thread that passes a server hook once the test arms it, until the test lets
// it go (ten seconds at most); the other passes go on at once.
class NextPassGate {
public:
    // Called from the hook.
    void pass() {
        std::unique_lock lock(mutex_);
        if (!armed_) return;
        armed_ = false;
        holding_ = true;
        changed_.notify_all();
        // At most ten seconds: a test that fails before letting it go ends instead of hanging.
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !holding_; });
        holding_ = false;
    }
    void holdNext() {
        std::lock_guard lock(mutex_);
        armed_ = true;
    }
    // Whether a pass is held, within ten seconds (a fuse for a test that would otherwise
    // hang, not a wait for time to pass).
    bool waitUntilHolding() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return holding_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool holding_ = false;
};

}  // namespace dovede::testing

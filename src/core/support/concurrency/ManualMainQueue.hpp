#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "core/support/concurrency/MainQueue.hpp"

namespace dovede {

// A main queue for tests: closures wait until the test runs them, in the order they were
// posted, on the test's thread. A closure posted by a running closure joins the end of the
// queue; it never runs inside the one that posted it. `post` may come from any thread.
class ManualMainQueue final : public MainQueue {
public:
    ManualMainQueue() = default;
    ManualMainQueue(const ManualMainQueue&) = delete;
    ManualMainQueue& operator=(const ManualMainQueue&) = delete;
    // Closures still queued are destroyed without running.
    ~ManualMainQueue() override;

    void post(Closure closure) override;

    // Runs the oldest closure; false when none was queued.
    bool runOne();
    // Runs closures, including those they post, until none is left; returns how many ran.
    std::size_t runUntilIdle();

    std::size_t pendingCount() const;
    // True while a closure of this queue is running: code that must run on the main thread
    // can assert it.
    bool isRunningClosure() const { return runningDepth_ > 0; }

private:
    mutable std::mutex mutex_;
    std::deque<Closure> closures_;
    int runningDepth_ = 0;
};

}  // namespace dovede

#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "core/support/concurrency/BackgroundExecutor.hpp"

namespace dovede {

// Holds submitted work until the test runs it (on the test's thread), so a test can
// observe a task while its background work is still in flight, or cancel it then.
class ManualBackgroundExecutor final : public BackgroundExecutor {
public:
    ManualBackgroundExecutor() = default;
    ManualBackgroundExecutor(const ManualBackgroundExecutor&) = delete;
    ManualBackgroundExecutor& operator=(const ManualBackgroundExecutor&) = delete;
    // Work never run is destroyed without running.
    ~ManualBackgroundExecutor() override;

    void submit(Closure work) override;

    // Runs the oldest piece of work; false when none was waiting.
    bool runOne();
    // Runs work, including work it submits, until none is left; returns how many ran.
    std::size_t runAll();
    std::size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<Closure> work_;
};

}  // namespace dovede

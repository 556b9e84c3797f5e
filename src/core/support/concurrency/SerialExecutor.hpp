#pragma once

#include <memory>

#include "core/support/concurrency/BackgroundExecutor.hpp"

namespace dovede {

// Runs the work submitted to it one piece at a time, in submission order, on the workers
// of another executor: whatever that executor's number of threads, no two pieces overlap.
// Work submitted while a piece runs waits for it. Safe to destroy while work is queued:
// the queued work still runs, on the underlying executor.
class SerialExecutor final : public BackgroundExecutor {
public:
    explicit SerialExecutor(BackgroundExecutor& workers);
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;
    ~SerialExecutor() override;

    void submit(Closure work) override;

private:
    struct Queue;
    BackgroundExecutor& workers_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace dovede

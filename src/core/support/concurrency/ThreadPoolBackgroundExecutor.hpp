#pragma once

#include <cstddef>
#include <memory>

#include "core/support/concurrency/BackgroundExecutor.hpp"

namespace dovede {

// A fixed set of worker threads taking work from one queue, first in, first out.
// Destroying the executor finishes all work already submitted (a queued file write is
// never lost) and joins the workers; destroy it on the main thread, before the main queue
// the work posts its results to.
class ThreadPoolBackgroundExecutor final : public BackgroundExecutor {
public:
    explicit ThreadPoolBackgroundExecutor(std::size_t workerCount);
    ThreadPoolBackgroundExecutor(const ThreadPoolBackgroundExecutor&) = delete;
    ThreadPoolBackgroundExecutor& operator=(const ThreadPoolBackgroundExecutor&) = delete;
    ~ThreadPoolBackgroundExecutor() override;

    void submit(Closure work) override;

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace dovede

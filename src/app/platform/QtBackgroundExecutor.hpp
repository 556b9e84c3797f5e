#pragma once

#include <memory>

#include "core/support/concurrency/BackgroundExecutor.hpp"

class QThreadPool;

namespace dovede::app {

// Work off the main thread on a Qt thread pool (the global one unless given). Its end waits
// for the work it started: a transfer still running hands its answer to a main queue, so an
// owner that makes the queue before the executor (and ends them in the reverse order) never
// has work posting to a queue that is gone.
class QtBackgroundExecutor final : public BackgroundExecutor {
public:
    explicit QtBackgroundExecutor(QThreadPool* pool = nullptr);
    ~QtBackgroundExecutor() override;
    QtBackgroundExecutor(const QtBackgroundExecutor&) = delete;
    QtBackgroundExecutor& operator=(const QtBackgroundExecutor&) = delete;

    void submit(Closure work) override;

private:
    struct Outstanding;

    QThreadPool* pool_;
    std::shared_ptr<Outstanding> outstanding_;
};

}  // namespace dovede::app

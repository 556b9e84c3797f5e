#include "app/platform/QtBackgroundExecutor.hpp"

#include <QThreadPool>

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace dovede::app {

// The work submitted and not yet finished. Shared with the running work, which reports its
// end after the executor may have stopped waiting.
struct QtBackgroundExecutor::Outstanding {
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t count = 0;
};

QtBackgroundExecutor::QtBackgroundExecutor(QThreadPool* pool)
    : pool_(pool ? pool : QThreadPool::globalInstance()), outstanding_(std::make_shared<Outstanding>()) {}

QtBackgroundExecutor::~QtBackgroundExecutor() {
    std::unique_lock lock(outstanding_->mutex);
    outstanding_->finished.wait(lock, [&] { return outstanding_->count == 0; });
}

void QtBackgroundExecutor::submit(Closure work) {
    {
        const std::lock_guard lock(outstanding_->mutex);
        ++outstanding_->count;
    }
    // Qt copies the functor it runs; the closure itself is move-only.
    auto shared = std::make_shared<Closure>(std::move(work));
    pool_->start([shared, outstanding = outstanding_] {
        {
            // What the work holds (a transport, a request) is released before its end is told.
            Closure running = std::move(*shared);
            running();
        }
        const std::lock_guard lock(outstanding->mutex);
        if (--outstanding->count == 0) outstanding->finished.notify_all();
    });
}

}  // namespace dovede::app

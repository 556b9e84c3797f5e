#include "core/support/concurrency/SerialExecutor.hpp"

#include <deque>
#include <mutex>

namespace dovede {

struct SerialExecutor::Queue {
    std::mutex mutex;
    std::deque<Closure> pending;
    // True while a drain is submitted or running; only that drain takes work out.
    bool draining = false;

    // Runs queued work until none is left, then lets the next submission start a drain.
    static void drain(const std::shared_ptr<Queue>& queue) {
        for (;;) {
            Closure work;
            {
                std::lock_guard lock(queue->mutex);
                if (queue->pending.empty()) {
                    queue->draining = false;
                    return;
                }
                work = std::move(queue->pending.front());
                queue->pending.pop_front();
            }
            work();
        }
    }
};

SerialExecutor::SerialExecutor(BackgroundExecutor& workers) : workers_(workers), queue_(std::make_shared<Queue>()) {}

SerialExecutor::~SerialExecutor() = default;

void SerialExecutor::submit(Closure work) {
    bool startDrain = false;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->pending.push_back(std::move(work));
        if (!queue_->draining) {
            queue_->draining = true;
            startDrain = true;
        }
    }
    if (startDrain) workers_.submit([queue = queue_] { Queue::drain(queue); });
}

}  // namespace dovede

/*
 * Runs closures on a set of worker threads that share one queue guarded by a mutex. `submit`
 * appends a closure and wakes one worker, which takes the front one and runs it. The destructor
 * sets `stopping` and joins the workers, which return only once the queue is empty.
 */
#include "core/support/concurrency/ThreadPoolBackgroundExecutor.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace dovede {

struct ThreadPoolBackgroundExecutor::Shared {
    std::mutex mutex;
    std::condition_variable workAvailable;
    std::deque<Closure> queue;
    bool stopping = false;
    std::vector<std::thread> workers;

    void workerLoop() {
        for (;;) {
            Closure work;
            {
                std::unique_lock lock(mutex);
                workAvailable.wait(lock, [this] { return stopping || !queue.empty(); });
                if (queue.empty()) return;  // stopping, and everything submitted has run
                work = std::move(queue.front());
                queue.pop_front();
            }
            // Runs with the mutex free, so other workers can take closures meanwhile and `work`
            // may itself call `submit`.
            work();
        }
    }
};

ThreadPoolBackgroundExecutor::ThreadPoolBackgroundExecutor(std::size_t workerCount) : shared_(std::make_unique<Shared>()) {
    // With 0 workers nothing would ever take a closure from the queue, so one is the minimum.
    const std::size_t count = std::max<std::size_t>(workerCount, 1);
    shared_->workers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) shared_->workers.emplace_back([shared = shared_.get()] { shared->workerLoop(); });
}

ThreadPoolBackgroundExecutor::~ThreadPoolBackgroundExecutor() {
    {
        std::lock_guard lock(shared_->mutex);
        // Set under the mutex: otherwise a worker that has just tested the predicate could miss
        // the wake-up and `join` would hang.
        shared_->stopping = true;
    }
    shared_->workAvailable.notify_all();
    for (auto& worker : shared_->workers) worker.join();
}

void ThreadPoolBackgroundExecutor::submit(Closure work) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queue.push_back(std::move(work));
    }
    shared_->workAvailable.notify_one();
}

}  // namespace dovede

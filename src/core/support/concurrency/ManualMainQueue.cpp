#include "core/support/concurrency/ManualMainQueue.hpp"

#include <utility>

namespace dovede {

ManualMainQueue::~ManualMainQueue() {
    // Dropping a closure may release a task, whose teardown must not find the queue
    // half-destroyed: take them out first, and repeat in case teardown posted more.
    for (;;) {
        std::deque<Closure> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(closures_);
        }
        if (dropped.empty()) break;
        dropped.clear();
    }
}

void ManualMainQueue::post(Closure closure) {
    std::lock_guard lock(mutex_);
    closures_.push_back(std::move(closure));
}

bool ManualMainQueue::runOne() {
    Closure next;
    {
        std::lock_guard lock(mutex_);
        if (closures_.empty()) return false;
        next = std::move(closures_.front());
        closures_.pop_front();
    }
    ++runningDepth_;
    next();
    next = nullptr;
    --runningDepth_;
    return true;
}

std::size_t ManualMainQueue::runUntilIdle() {
    std::size_t count = 0;
    while (runOne()) ++count;
    return count;
}

std::size_t ManualMainQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return closures_.size();
}

}  // namespace dovede

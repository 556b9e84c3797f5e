#include "core/support/concurrency/ManualBackgroundExecutor.hpp"

#include <utility>

namespace dovede {

ManualBackgroundExecutor::~ManualBackgroundExecutor() {
    for (;;) {
        std::deque<Closure> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(work_);
        }
        if (dropped.empty()) break;
        dropped.clear();
    }
}

void ManualBackgroundExecutor::submit(Closure work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

bool ManualBackgroundExecutor::runOne() {
    Closure next;
    {
        std::lock_guard lock(mutex_);
        if (work_.empty()) return false;
        next = std::move(work_.front());
        work_.pop_front();
    }
    next();
    return true;
}

std::size_t ManualBackgroundExecutor::runAll() {
    std::size_t count = 0;
    while (runOne()) ++count;
    return count;
}

std::size_t ManualBackgroundExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

}  // namespace dovede

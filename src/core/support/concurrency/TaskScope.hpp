#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskChain.hpp"

namespace dovede {

// Owns any number of started tasks that nobody awaits, and cancels those still running
// when it is destroyed or asked to. An object whose tasks capture `this` keeps a scope as
// its last member, so that no task outlives it. Main thread only.
class TaskScope {
public:
    TaskScope() = default;
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope() { cancelAll(); }

    // Starts `task` as `Task::start` does; the scope owns it from now on.
    template <typename T>
    void start(Task<T> task, typename Task<T>::Completion onComplete = {}) {
        pruneEnded();
        std::shared_ptr<detail::TaskChain> chain = task.prepare(std::move(onComplete), true);
        chains_.push_back(chain);
        detail::runRoot(chain);
    }

    // Cancels every task still running; their completions never run.
    void cancelAll() noexcept {
        std::vector<std::shared_ptr<detail::TaskChain>> chains = std::move(chains_);
        chains_.clear();
        for (const auto& chain : chains) chain->cancel();
    }

    // Tasks started here that have not ended yet.
    std::size_t activeCount() const noexcept {
        std::size_t count = 0;
        for (const auto& chain : chains_) count += chain->root && !chain->cancelled && !chain->finished ? 1 : 0;
        return count;
    }

private:
    void pruneEnded() noexcept {
        std::erase_if(chains_, [](const auto& chain) { return !chain->root; });
    }

    std::vector<std::shared_ptr<detail::TaskChain>> chains_;
};

}  // namespace dovede

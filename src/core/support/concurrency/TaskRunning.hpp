#pragma once

#include <optional>
#include <utility>

#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// Starts `task` and runs the main queue until it is idle; the result, or nothing when the
// task is still waiting (on a timer, a held background job or another task). For tests and
// for command-line programs whose background work runs inline.
template <typename T>
std::optional<T> runToEnd(Task<T> task, ManualMainQueue& queue) {
    std::optional<T> result;
    task.start([&result](T value) { result.emplace(std::move(value)); });
    queue.runUntilIdle();
    return result;
}

// The same for a task without a result: true when it finished.
inline bool runToEnd(Task<void> task, ManualMainQueue& queue) {
    bool finished = false;
    task.start([&finished] { finished = true; });
    queue.runUntilIdle();
    return finished;
}

}  // namespace dovede

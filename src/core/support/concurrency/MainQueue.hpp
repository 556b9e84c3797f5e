#pragma once

#include "core/support/concurrency/Closure.hpp"

namespace dovede {

// The main thread's queue. Every store, projection and view runs on the main thread; work
// finished elsewhere comes back through `post`.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    // Runs `closure` on the main thread later, after the closures posted before it (FIFO).
    // Safe to call from any thread. Never runs the closure before returning, not even when
    // called on the main thread: a closure posted from inside a closure waits its turn.
    virtual void post(Closure closure) = 0;
};

}  // namespace dovede

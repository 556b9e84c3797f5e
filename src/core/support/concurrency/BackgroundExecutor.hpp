#pragma once

#include "core/support/concurrency/Closure.hpp"

namespace dovede {

// Runs work off the main thread (HTTP transfers, file writes, CSV analysis). The work must
// not touch main-thread state; it hands its result back through a `MainQueue`.
class BackgroundExecutor {
public:
    virtual ~BackgroundExecutor() = default;

    // Runs `work` on a worker. Callable from any thread.
    virtual void submit(Closure work) = 0;
};

}  // namespace dovede

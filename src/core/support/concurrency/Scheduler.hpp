#pragma once

#include "core/support/concurrency/Closure.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede {

// Time and timers for the main thread: the projection clock, polls, retries, debounces and
// undo windows all go through it, so tests can move time by hand.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // The current time.
    virtual Instant now() const = 0;

    // Runs `closure` on the main thread once `delaySeconds` have passed (a zero or negative
    // delay means as soon as possible), never before returning. Timers due at the same time
    // fire in the order they were scheduled. The closure does not run if the returned
    // handle is cancelled or destroyed first.
    [[nodiscard]] virtual TimerHandle schedule(double delaySeconds, Closure closure) = 0;
};

}  // namespace dovede

#pragma once

#include <functional>
#include <optional>

#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede::app {

// An animation stepped through the injected scheduler (about 60 frames a second), so
// views animate on the virtual scheduler in tests. Each frame reports the eased progress
// from 0 to 1 (ease-out unless another curve is given); the last frame reports exactly 1.
class ScheduledAnimation {
public:
    static constexpr double frameSeconds = 1.0 / 60.0;
    using Curve = double (*)(double);

    ScheduledAnimation(Scheduler& scheduler, double durationSeconds, std::function<void(double)> onFrame,
                       Curve curve = &ScheduledAnimation::easeOut);

    // Starts from the beginning (restarting a running animation).
    void start();
    // Jumps to the end: one frame with progress 1.
    void finish();
    void stop() { timer_.cancel(); }
    bool isRunning() const { return timer_.isPending(); }

    // The ease-out curve: fast at first, settling at the end.
    static double easeOut(double t);
    // The ease-in-out curve: slow at both ends, symmetric about the middle.
    static double easeInOut(double t);

private:
    void step();

    Scheduler& scheduler_;
    double duration_;
    std::function<void(double)> onFrame_;
    Curve curve_;
    Instant startedAt_;
    TimerHandle timer_;
};

}  // namespace dovede::app

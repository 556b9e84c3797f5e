#pragma once

#include <QObject>

#include "core/support/concurrency/Scheduler.hpp"

namespace dovede::app {

// Timers on the main thread's event loop. Each closure gets a single-shot QTimer on the
// monotonic clock; a cancelled timer still wakes once and then does nothing.
class QtScheduler final : public Scheduler {
public:
    // Must be made on the main thread.
    QtScheduler();
    ~QtScheduler() override;

    Instant now() const override;
    [[nodiscard]] TimerHandle schedule(double delaySeconds, Closure closure) override;

private:
    QObject context_;
};

}  // namespace dovede::app

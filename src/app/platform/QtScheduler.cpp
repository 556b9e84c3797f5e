#include "app/platform/QtScheduler.hpp"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace dovede::app {

QtScheduler::QtScheduler() = default;

QtScheduler::~QtScheduler() = default;

Instant QtScheduler::now() const {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    return Instant::fromUnixMicroseconds(micros.count());
}

TimerHandle QtScheduler::schedule(double delaySeconds, Closure closure) {
    auto state = std::make_shared<TimerHandle::State>();
    auto* timer = new QTimer(&context_);
    timer->setSingleShot(true);
    // Short pauses (animation steps, debounces) must not be rounded to coarse ticks.
    timer->setTimerType(Qt::PreciseTimer);
    const double milliseconds = std::ceil(std::max(delaySeconds, 0.0) * 1000.0);
    timer->setInterval(static_cast<int>(std::min(milliseconds, 2147483647.0)));
    auto shared = std::make_shared<Closure>(std::move(closure));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, shared] {
        timer->deleteLater();
        if (state->cancelled) return;
        state->fired = true;
        // Taken out first: the closure may schedule again or drop the last handle.
        Closure run = std::move(*shared);
        run();
    });
    timer->start();
    return TimerHandle(state);
}

}  // namespace dovede::app

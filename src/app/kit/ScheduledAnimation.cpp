/*
 * Reports eased progress through a callback, each step scheduling the next. Progress comes from
 * the scheduler's clock and not from a count of frames, so a late frame jumps ahead instead of
 * lengthening the animation.
 */
#include "app/kit/ScheduledAnimation.hpp"

#include <algorithm>
#include <cmath>

namespace dovede::app {

ScheduledAnimation::ScheduledAnimation(Scheduler& scheduler, double durationSeconds, std::function<void(double)> onFrame,
                                       Curve curve)
    : scheduler_(scheduler), duration_(durationSeconds), onFrame_(std::move(onFrame)), curve_(curve) {}

double ScheduledAnimation::easeOut(double t) {
    const double clamped = std::clamp(t, 0.0, 1.0);
    const double remaining = 1.0 - clamped;
    return 1.0 - remaining * remaining * remaining;
}

double ScheduledAnimation::easeInOut(double t) {
    const double clamped = std::clamp(t, 0.0, 1.0);
    // The halves mirror each other: 0.25 gives 0.0625 and 0.75 gives 0.9375.
    return clamped < 0.5 ? 4.0 * clamped * clamped * clamped : 1.0 - std::pow(-2.0 * clamped + 2.0, 3) / 2.0;
}

void ScheduledAnimation::start() {
    startedAt_ = scheduler_.now();
    onFrame_(0.0);
    timer_ = scheduler_.schedule(frameSeconds, [this] { step(); });
}

void ScheduledAnimation::finish() {
    timer_.cancel();
    onFrame_(1.0);
}

void ScheduledAnimation::step() {
    const double elapsed = (scheduler_.now().microsecondsSinceEpoch - startedAt_.microsecondsSinceEpoch) / 1e6;
    // Tested before the division below, so a zero duration ends here. The literal 1.0 bypasses the
    // curve, which keeps the last frame exact.
    if (elapsed >= duration_) {
        onFrame_(1.0);
        return;
    }
    onFrame_(curve_(elapsed / duration_));
    timer_ = scheduler_.schedule(frameSeconds, [this] { step(); });
}

}  // namespace dovede::app

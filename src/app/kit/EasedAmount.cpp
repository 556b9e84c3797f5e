/*
 * Moves a number to its target, at once without a scheduler or through an animation built on first
 * need, and calls back after each change of value.
 */
#include "app/kit/EasedAmount.hpp"

#include "app/kit/ScheduledAnimation.hpp"

namespace dovede::app {

EasedAmount::EasedAmount(double durationSeconds, std::function<void()> onChange)
    : duration_(durationSeconds), onChange_(std::move(onChange)) {}

// Defined here because the unique_ptr's deleter needs the complete ScheduledAnimation type, which
// the header only declares.
EasedAmount::~EasedAmount() = default;

bool EasedAmount::isMoving() const { return animation_ && animation_->isRunning(); }

void EasedAmount::setScheduler(Scheduler* scheduler) {
    // The animation is bound to the scheduler it was built with, so it is dropped and the next
    // move builds one on the new scheduler.
    animation_.reset();
    scheduler_ = scheduler;
    if (value_ != target_) {
        value_ = target_;
        onChange_();
    }
}

void EasedAmount::moveTowards(double target) {
    if (target == target_) return;
    target_ = target;
    if (scheduler_ == nullptr) {
        value_ = target;
        onChange_();
        return;
    }
    // Starting from the present value avoids a jump on reversal: turned back at 0.6 towards 0, it
    // stands at 0.3 at progress 0.5.
    from_ = value_;
    if (!animation_) {
        animation_ = std::make_unique<ScheduledAnimation>(
            *scheduler_, duration_,
            [this](double progress) {
                value_ = from_ + (target_ - from_) * progress;
                onChange_();
            },
            &ScheduledAnimation::easeInOut);
    }
    animation_->start();
}

}  // namespace dovede::app

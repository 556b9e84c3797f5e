#pragma once

#include <functional>
#include <memory>

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class ScheduledAnimation;

// A look that eases between 0 and 1 (rest and hovered, hidden and shown) on the injected
// scheduler with an ease-in-out curve. Without a scheduler (reduced motion) it jumps to its
// target at once. `onChange` runs whenever the value moves, so the owner can repaint.
class EasedAmount {
public:
    EasedAmount(double durationSeconds, std::function<void()> onChange);
    ~EasedAmount();
    EasedAmount(const EasedAmount&) = delete;
    EasedAmount& operator=(const EasedAmount&) = delete;

    // Changing the scheduler settles a running change at its target.
    void setScheduler(Scheduler* scheduler);
    // Starts easing from where the value stands now towards `target`.
    void moveTowards(double target);

    double value() const { return value_; }
    double target() const { return target_; }
    bool isMoving() const;

private:
    double duration_;
    std::function<void()> onChange_;
    Scheduler* scheduler_ = nullptr;
    double value_ = 0;
    double from_ = 0;
    double target_ = 0;
    std::unique_ptr<ScheduledAnimation> animation_;
};

}  // namespace dovede::app

#pragma once

#include <memory>

namespace dovede {

// The caller's side of a closure scheduled on a `Scheduler`. Owning: destroying the handle,
// or assigning another timer to it, cancels the timer, so a store that keeps its timers as
// members never has a closure fire after it is gone. `cancel()` may be called any number of
// times, before or after the closure ran, and after the scheduler itself is gone.
// Main thread only.
class TimerHandle {
public:
    // What a scheduler and the handle share about one timer.
    struct State {
        bool cancelled = false;
        bool fired = false;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    TimerHandle(TimerHandle&& other) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { cancel(); }

    void cancel() {
        if (state_) {
            state_->cancelled = true;
            state_.reset();
        }
    }

    // True while the closure is still to run: scheduled, not fired and not cancelled.
    bool isPending() const { return state_ && !state_->cancelled && !state_->fired; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace dovede

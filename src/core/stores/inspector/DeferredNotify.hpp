#pragma once

#include <functional>

#include "core/support/concurrency/Closure.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede {

// A cancellable pause before the task editor assigns a blocker's newly named owner, so
// that a name still being typed never reaches that person. Main thread only. Destroying
// the object while a window is open drops the action.
class DeferredNotify {
public:
    static constexpr double windowSeconds = 3.0;

    explicit DeferredNotify(Scheduler& scheduler) : scheduler_(scheduler) {}
    DeferredNotify(const DeferredNotify&) = delete;
    DeferredNotify& operator=(const DeferredNotify&) = delete;

    // True while a window is open; the inspector shows "Notifying…" meanwhile.
    bool isPending() const { return isPending_; }
    // Called with the new value whenever `isPending` really changes.
    void setPendingObserver(std::function<void(bool)> observer) { observer_ = std::move(observer); }

    // Opens a window (closing any open one without running its action); when it ends the
    // window is closed first, so the action sees no window pending, and then it runs.
    void begin(Closure commit);
    // Closes the window; its action never runs.
    void cancel();

private:
    void setPending(bool pending);

    Scheduler& scheduler_;
    TimerHandle timer_;
    bool isPending_ = false;
    std::function<void(bool)> observer_;
};

}  // namespace dovede

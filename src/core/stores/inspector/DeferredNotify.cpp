/*
 * Runs a closure after a pause on a single timer; opening, ending and cancelling all go through
 * one setter, which stores the new state before telling the observer.
 */
#include "core/stores/inspector/DeferredNotify.hpp"

namespace dovede {

void DeferredNotify::begin(Closure commit) {
    timer_.cancel();
    setPending(true);
    timer_ = scheduler_.schedule(windowSeconds, [this, commit = std::move(commit)]() mutable {
        setPending(false);
        commit();
    });
}

void DeferredNotify::cancel() {
    timer_.cancel();
    setPending(false);
}

void DeferredNotify::setPending(bool pending) {
    if (isPending_ == pending) return;
    isPending_ = pending;
    if (observer_) observer_(pending);
}

}  // namespace dovede

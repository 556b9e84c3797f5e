#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/support/MainQueue.hpp"
#include "core/support/TaskChain.hpp"

namespace dovede {

// A value that one piece of work settles once and any number of tasks await: the result
// of a started task that others must wait for without owning it (a queued write whose
// successors wait for its end). Awaiting a settled result resumes at once; otherwise the
// waiting task is resumed through the main queue when the value comes. A waiting task that
// is cancelled meanwhile is simply not resumed. Main thread only.
template <typename T>
class AwaitableResult {
public:
    explicit AwaitableResult(MainQueue& mainQueue) : mainQueue_(mainQueue) {}
    AwaitableResult(const AwaitableResult&) = delete;
    AwaitableResult& operator=(const AwaitableResult&) = delete;

    bool isSettled() const { return value_.has_value(); }
    const std::optional<T>& value() const { return value_; }

    // The first value wins; later ones are ignored.
    void settle(T value) {
        if (value_) return;
        value_.emplace(std::move(value));
        std::vector<std::shared_ptr<detail::ResumeState>> waiters = std::move(waiters_);
        waiters_.clear();
        for (auto& waiter : waiters) {
            mainQueue_.post([resumption = std::make_shared<detail::Resumption>(std::move(waiter))]() mutable {
                resumption->resume([] {});
            });
        }
    }

    class Awaiter {
    public:
        explicit Awaiter(AwaitableResult& result) : result_(result) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (state_) state_->abandoned = true;
        }

        bool await_ready() const noexcept { return result_.isSettled(); }
        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) {
            detail::TaskPromiseBase& promise = detail::promiseBase(frame);
            if (promise.chain->cancelled) return;
            state_ = std::make_shared<detail::ResumeState>(detail::ResumeState{frame, promise.chain});
            result_.waiters_.push_back(state_);
        }
        T await_resume() const { return *result_.value_; }

    private:
        AwaitableResult& result_;
        std::shared_ptr<detail::ResumeState> state_;
    };

    // `co_await result->wait()`; the awaiting task must keep the result alive (hold the
    // shared pointer) while it waits.
    Awaiter wait() { return Awaiter(*this); }

private:
    MainQueue& mainQueue_;
    std::optional<T> value_;
    std::vector<std::shared_ptr<detail::ResumeState>> waiters_;
};

}  // namespace dovede

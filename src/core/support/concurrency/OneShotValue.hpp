#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/TaskChain.hpp"

namespace dovede {

// A value given once and awaited by any number of tasks, before or after it is given: the
// answer of an operation that outlives whoever started it. Main thread only.
template <typename T>
class OneShotValue {
public:
    using Watcher = std::function<void(const T&)>;

    const std::optional<T>& value() const { return value_; }
    bool isGiven() const { return value_.has_value(); }

    // The first call gives the value and tells every watcher; later calls do nothing.
    void give(T value) {
        if (value_) return;
        value_ = std::move(value);
        auto watchers = std::move(watchers_);
        watchers_.clear();
        for (auto& watcher : watchers) watcher(*value_);
    }

    // Runs `watcher` when the value is given, at once when it already is.
    void watch(Watcher watcher) {
        if (value_) {
            watcher(*value_);
            return;
        }
        watchers_.push_back(std::move(watcher));
    }

    // Awaited inside a `Task`: resumes it through the main queue with the value.
    class Awaiter {
    public:
        Awaiter(std::shared_ptr<OneShotValue> shot, MainQueue& mainQueue)
            : shot_(std::move(shot)), mainQueue_(mainQueue) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (state_) state_->abandoned = true;
        }

        bool await_ready() const noexcept { return shot_->isGiven(); }

        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) {
            detail::TaskPromiseBase& promise = detail::promiseBase(frame);
            if (promise.chain->cancelled) return;
            state_ = std::make_shared<detail::ResumeState>(detail::ResumeState{frame, promise.chain});
            auto resumption = std::make_shared<detail::Resumption>(state_);
            shot_->watch([queue = &mainQueue_, resumption](const T&) {
                queue->post([resumption] { resumption->resume([] {}); });
            });
        }

        T await_resume() const { return *shot_->value(); }

    private:
        std::shared_ptr<OneShotValue> shot_;
        MainQueue& mainQueue_;
        std::shared_ptr<detail::ResumeState> state_;
    };

private:
    std::optional<T> value_;
    std::vector<Watcher> watchers_;
};

template <typename T>
typename OneShotValue<T>::Awaiter awaitValue(std::shared_ptr<OneShotValue<T>> shot, MainQueue& mainQueue) {
    return typename OneShotValue<T>::Awaiter(std::move(shot), mainQueue);
}

}  // namespace dovede

#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/support/concurrency/BackgroundExecutor.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TaskChain.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede {

// Awaited inside a `Task`: runs `work` on the executor and resumes the task on the main
// queue with its result. If the task is cancelled meanwhile, the work still finishes (it
// cannot be interrupted from here), but its result is dropped on the main thread and the
// task is not resumed. `work` must capture by value what it needs. The main queue must
// outlive the work.
template <typename Work>
class BackgroundWork {
public:
    using Result = std::invoke_result_t<Work&>;

    BackgroundWork(BackgroundExecutor& executor, MainQueue& mainQueue, Work work)
        : executor_(executor), mainQueue_(mainQueue), work_(std::move(work)) {}
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    ~BackgroundWork() {
        if (state_) state_->abandoned = true;
    }

    bool await_ready() const noexcept { return false; }

    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
        detail::TaskPromiseBase& promise = detail::promiseBase(frame);
        if (promise.chain->cancelled) return;  // cancelled while running: start nothing
        state_ = std::make_shared<detail::ResumeState>(detail::ResumeState{frame, promise.chain});
        if constexpr (std::is_void_v<Result>) {
            executor_.submit([work = std::move(work_), queue = &mainQueue_,
                              resumption = detail::Resumption(state_)]() mutable {
                work();
                queue->post([resumption = std::move(resumption)]() mutable { resumption.resume([] {}); });
            });
        } else {
            executor_.submit([work = std::move(work_), queue = &mainQueue_, self = this,
                              resumption = detail::Resumption(state_)]() mutable {
                Result value = work();
                queue->post([resumption = std::move(resumption), value = std::move(value), self]() mutable {
                    // `self` lives in the waiting frame, which exists whenever resume delivers.
                    resumption.resume([&] { self->result_.emplace(std::move(value)); });
                });
            });
        }
        // The frame may not be touched from here on: nothing resumes it synchronously, but
        // nothing else needs doing either.
    }

    Result await_resume() {
        if constexpr (!std::is_void_v<Result>) return std::move(*result_);
    }

private:
    struct NoResult {};
    using Storage = std::conditional_t<std::is_void_v<Result>, NoResult, std::optional<Result>>;

    BackgroundExecutor& executor_;
    MainQueue& mainQueue_;
    Work work_;
    std::shared_ptr<detail::ResumeState> state_;
    Storage result_;
};

// Work whose closure owns anything (a lambda capturing strings, shared pointers, request
// records) must be passed as a named variable:
//
//     auto transfer = [client, request] { return client.send(request); };
//     auto response = co_await runInBackground(executor, mainQueue, transfer);
//
// GCC 12 destroys an aggregate temporary (a lambda with captures, a braced record) that is
// created inside a co_await statement twice, which frees its captures twice. Lambdas that
// capture only numbers, pointers and references are trivially destructible and may be
// written in place.
template <typename Work>
BackgroundWork<std::decay_t<Work>> runInBackground(BackgroundExecutor& executor, MainQueue& mainQueue, Work&& work) {
    static_assert(std::is_lvalue_reference_v<Work> || std::is_trivially_destructible_v<std::decay_t<Work>>,
                  "name the lambda before the co_await statement: GCC 12 destroys a temporary closure with "
                  "captures twice when it is created inside a co_await statement");
    return BackgroundWork<std::decay_t<Work>>(executor, mainQueue, std::forward<Work>(work));
}

// Awaited inside a `Task`: resumes it on the main queue once `seconds` have passed on the
// scheduler. Cancelling the task cancels the timer.
class Sleep {
public:
    Sleep(Scheduler& scheduler, MainQueue& mainQueue, double seconds)
        : scheduler_(scheduler), mainQueue_(mainQueue), seconds_(seconds) {}
    Sleep(const Sleep&) = delete;
    Sleep& operator=(const Sleep&) = delete;
    ~Sleep() {
        if (state_) state_->abandoned = true;
    }

    bool await_ready() const noexcept { return false; }

    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
        detail::TaskPromiseBase& promise = detail::promiseBase(frame);
        if (promise.chain->cancelled) return;
        state_ = std::make_shared<detail::ResumeState>(detail::ResumeState{frame, promise.chain});
        timer_ = scheduler_.schedule(seconds_, [queue = &mainQueue_, resumption = detail::Resumption(state_)]() mutable {
            queue->post([resumption = std::move(resumption)]() mutable { resumption.resume([] {}); });
        });
    }

    void await_resume() const noexcept {}

private:
    Scheduler& scheduler_;
    MainQueue& mainQueue_;
    double seconds_;
    std::shared_ptr<detail::ResumeState> state_;
    TimerHandle timer_;
};

inline Sleep sleep(Scheduler& scheduler, MainQueue& mainQueue, double seconds) {
    return Sleep(scheduler, mainQueue, seconds);
}

}  // namespace dovede

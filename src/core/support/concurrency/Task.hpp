#pragma once

#include <cassert>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/support/concurrency/TaskChain.hpp"

namespace dovede {

template <typename T = void>
class Task;
class TaskScope;

namespace detail {

template <typename Promise>
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
        Promise& promise = frame.promise();
        if (promise.continuation) {
            if (promise.chain->cancelled) return std::noop_coroutine();
            return promise.continuation;
        }
        // The root: the frame is suspended here for good, so the completion may drop the
        // owning `Task` (the chain defers the destruction until this run returns).
        std::shared_ptr<TaskChain> chain = promise.chain;
        chain->finished = true;
        if (!chain->cancelled) promise.deliver();
        if (chain->detached) chain->destroyWhenIdle = true;
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
    using Completion = std::move_only_function<void(T)>;

    std::optional<T> result;
    Completion onComplete;

    Task<T> get_return_object() noexcept;
    TaskFinalAwaiter<TaskPromise> final_suspend() const noexcept { return {}; }
    void return_value(T value) { result.emplace(std::move(value)); }
    void deliver() {
        if (onComplete) {
            Completion completion = std::move(onComplete);
            completion(std::move(*result));
        }
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    using Completion = std::move_only_function<void()>;

    Completion onComplete;

    Task<void> get_return_object() noexcept;
    TaskFinalAwaiter<TaskPromise> final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void deliver() {
        if (onComplete) {
            Completion completion = std::move(onComplete);
            completion();
        }
    }
};

}  // namespace detail

// An asynchronous operation of the main thread, written as a C++20 coroutine:
//
//     Task<std::expected<Page, FetchError>> fetchPage(Client client, int number) {
//         auto page = co_await runInBackground(executor, mainQueue, [=] { return client.get(number); });
//         co_await sleep(scheduler, mainQueue, 2.0);
//         co_return page;
//     }
//
// A task starts only when started or awaited. Its body runs on the main thread: every
// suspension (background work, a sleep, an awaited task) resumes it through the main queue.
// The result is a plain value; failures are values too (std::expected or a result
// variant chosen by the caller), never exceptions.
//
// Coroutine parameters are taken by value: the frame outlives the caller's arguments, so a
// reference, string_view or span parameter to data would dangle after the first
// suspension. Only services that outlive the task (the queue, the scheduler, the store
// that owns the task) may come by reference or pointer. A member coroutine captures
// `this`; the object must cancel its tasks before it dies (keep them as members or in a
// `TaskScope`). Coroutine lambdas must not capture anything: their captures are not kept
// in the frame.
//
// GCC 12 destroys twice any aggregate temporary created inside a statement that contains
// co_await: a lambda with captures, a braced record such as `Request{url, body}` or `{a,
// b}` passed to an awaited call. Its strings and pointers are then freed twice. Build such
// values in named variables before the co_await statement and pass the variables.
// Temporaries of types with constructors (std::string, std::shared_ptr, identifiers) are
// not affected.
//
// Cancelling (`cancel()`, destroying or reassigning the `Task`) destroys the suspended
// frames at once: a pending sleep's timer is cancelled, background work still running has
// its result dropped when it comes back, and the completion never runs. Cancelling from
// inside the task's own body or completion is allowed; the frames then go as soon as the
// body suspends, and no further work is started.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Completion = typename promise_type::Completion;

    Task() = default;
    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            cancel();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { cancel(); }

    // Runs the body on the calling (main) thread up to its first suspension. `onComplete`
    // receives the result on the main thread, at once if the body never suspends. The
    // `Task` keeps owning the operation: destroying it cancels.
    void start(Completion onComplete = {}) { detail::runRoot(prepare(std::move(onComplete), false)); }

    // Fire and forget: like `start`, but the operation owns itself and frees itself when
    // it ends. It cannot be cancelled; capture nothing that may die before it ends.
    void startDetached(Completion onComplete = {}) && { detail::runRoot(prepare(std::move(onComplete), true)); }

    // Idempotent. Drops the result; the completion never runs.
    void cancel() noexcept {
        std::coroutine_handle<promise_type> frame = std::exchange(frame_, {});
        if (!frame) return;
        std::shared_ptr<detail::TaskChain> chain = frame.promise().chain;
        if (chain && chain->root == frame) {
            chain->cancel();
        } else {
            frame.destroy();  // never started
        }
    }

    // Started, and neither finished nor cancelled.
    bool isActive() const noexcept {
        if (!frame_) return false;
        const auto& chain = frame_.promise().chain;
        return chain && !chain->finished && !chain->cancelled;
    }

    // Awaiting a task runs it as part of the awaiting task; only unstarted tasks can be
    // awaited, as rvalues: `co_await loadThing(id)` or `co_await std::move(task)`.
    auto operator co_await() && noexcept {
        assert(frame_ && !frame_.promise().chain);
        return Awaiter(std::move(*this));
    }

private:
    friend promise_type;
    friend class TaskScope;

    struct Awaiter {
        explicit Awaiter(Task awaited) noexcept : task(std::move(awaited)) {}

        Task task;

        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> awaiting) noexcept {
            detail::TaskPromiseBase& parent = detail::promiseBase(awaiting);
            promise_type& child = task.frame_.promise();
            child.chain = parent.chain;
            child.continuation = awaiting;
            if (parent.chain->cancelled) return std::noop_coroutine();
            return task.frame_;
        }
        T await_resume() {
            if constexpr (!std::is_void_v<T>) return std::move(*task.frame_.promise().result);
        }
    };

    explicit Task(std::coroutine_handle<promise_type> frame) noexcept : frame_(frame) {}

    std::shared_ptr<detail::TaskChain> prepare(Completion onComplete, bool detached) {
        assert(frame_ && !frame_.promise().chain && "a task starts once");
        auto chain = std::make_shared<detail::TaskChain>();
        chain->root = frame_;
        chain->detached = detached;
        frame_.promise().chain = chain;
        frame_.promise().onComplete = std::move(onComplete);
        if (detached) frame_ = {};
        return chain;
    }

    std::coroutine_handle<promise_type> frame_;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

}  // namespace detail

}  // namespace dovede

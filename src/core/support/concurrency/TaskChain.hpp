#pragma once

// Internals shared by `Task` and the awaitables in TaskAwaitables.hpp.

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace dovede::detail {

// What every frame of one chain of awaiting tasks shares. A chain is a started task (the
// root) plus the tasks it awaits, transitively. Only the root is owned from outside (by a
// `Task`, a `TaskScope`, or by the chain itself once detached); every awaited task is owned
// by the frame awaiting it, so destroying the root destroys the whole chain, and with it
// the timers and background hand-backs its frames wait on.
struct TaskChain {
    std::coroutine_handle<> root;  // null once destroyed
    int runningDepth = 0;          // > 0 while a frame of the chain executes
    bool cancelled = false;        // never resumed again; no completion is delivered
    bool detached = false;         // the root frame is owned by the chain itself
    bool finished = false;         // the root ran to its end
    bool destroyWhenIdle = false;  // destroy the root as soon as no frame executes

    void destroyRoot() noexcept {
        if (auto frame = std::exchange(root, {})) frame.destroy();
    }

    // Destroys the root now, or, when the request comes from code the chain itself is
    // running (a body cancelling its own task, a completion callback dropping its task),
    // once that frame has suspended: a frame must never be destroyed under its own feet.
    void release() noexcept {
        if (runningDepth > 0) {
            destroyWhenIdle = true;
        } else {
            destroyRoot();
        }
    }

    void cancel() noexcept {
        if (!root) return;
        if (!finished) cancelled = true;
        release();
    }
};

// Marks the chain as executing while alive; carries out a release asked for meanwhile.
class ChainRun {
public:
    explicit ChainRun(std::shared_ptr<TaskChain> chain) : chain_(std::move(chain)) { ++chain_->runningDepth; }
    ChainRun(const ChainRun&) = delete;
    ChainRun& operator=(const ChainRun&) = delete;
    ~ChainRun() {
        if (--chain_->runningDepth == 0 && chain_->destroyWhenIdle) chain_->destroyRoot();
    }

private:
    std::shared_ptr<TaskChain> chain_;
};

inline void runRoot(const std::shared_ptr<TaskChain>& chain) {
    ChainRun run(chain);
    chain->root.resume();
}

struct TaskPromiseBase {
    std::shared_ptr<TaskChain> chain;  // set when started or awaited
    std::coroutine_handle<> continuation;  // the awaiting frame; null for a root

    std::suspend_always initial_suspend() const noexcept { return {}; }
    // Errors are values in this code base; an exception escaping a task is a bug.
    void unhandled_exception() const noexcept { std::terminate(); }
};

template <typename Promise>
TaskPromiseBase& promiseBase(std::coroutine_handle<Promise> frame) noexcept {
    static_assert(std::is_base_of_v<TaskPromiseBase, Promise>,
                  "this awaitable can only be awaited inside a Task coroutine");
    return frame.promise();
}

// A suspended frame waiting for a queue, timer or worker to hand control back.
struct ResumeState {
    std::coroutine_handle<> frame;
    std::shared_ptr<TaskChain> chain;
    bool abandoned = false;  // the waiting frame was destroyed (its task was cancelled)
    bool used = false;
};

// The only way back into a waiting frame. `resume` runs on the main thread and does
// nothing once the frame is gone or its task was cancelled: that is where a late result
// is dropped. A resumption destroyed unused (a queue or scheduler torn down with work
// still in it) releases a detached chain, which nobody else would ever free.
class Resumption {
public:
    explicit Resumption(std::shared_ptr<ResumeState> state) : state_(std::move(state)) {}
    Resumption(Resumption&& other) noexcept : state_(std::exchange(other.state_, {})) {}
    Resumption& operator=(Resumption&&) = delete;
    Resumption(const Resumption&) = delete;
    Resumption& operator=(const Resumption&) = delete;
    ~Resumption() {
        if (state_ && !state_->used && !state_->abandoned && state_->chain->detached) {
            state_->used = true;
            std::shared_ptr<TaskChain> chain = state_->chain;
            chain->cancel();
        }
    }

    // Calls `deliver` (which may write into the waiting frame) and resumes the frame, unless
    // the frame is gone.
    template <typename Deliver>
    void resume(Deliver&& deliver) {
        std::shared_ptr<ResumeState> state = std::exchange(state_, {});
        if (!state || state->used || state->abandoned || state->chain->cancelled) return;
        state->used = true;
        deliver();
        ChainRun run(state->chain);
        state->frame.resume();
    }

private:
    std::shared_ptr<ResumeState> state_;
};

}  // namespace dovede::detail

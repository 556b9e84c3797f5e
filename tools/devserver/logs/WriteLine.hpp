#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace dovede::devserver {

// A request waiting for its turn to write one project. It sleeps on its own condition and
// is woken only for itself: when the request holding the turn has answered it, or when the
// turn is handed to it. Its outcome lives with it (in the derived slot), so the holder can
// answer it even after it stopped waiting.
struct LineWaiter {
    enum class Kind { append, serverBatch, membershipChange };
    explicit LineWaiter(Kind kind) : kind(kind) {}
    virtual ~LineWaiter() = default;
    LineWaiter(const LineWaiter&) = delete;
    LineWaiter& operator=(const LineWaiter&) = delete;

    const Kind kind;
    std::condition_variable woken;
    // The turn is this request's.
    bool leads = false;
    // Its outcome is set.
    bool answered = false;
    bool inLine = false;
    // Taken out of the line unanswered by the holder (its write is in flight).
    bool taken = false;
    std::chrono::steady_clock::time_point deadline{};
};

// The turn to write one project, held by one request at a time, and the requests waiting
// for it, oldest first. Whoever holds the turn decides and commits for the others of its
// kind that wait (a group), answering each in its own slot; when it is done the turn goes to
// the oldest request still waiting, or to nobody. Every road out of the line goes through
// `answer`, `take`, `await`'s deadline or `handOn`, each under the project's lock, so a
// request never depends on another's leaving to be woken, and none waits past its deadline.
//
// Every member is used with the project's lock held; the waits take that lock.
class WriteLine {
public:
    using Clock = std::chrono::steady_clock;

    // Puts the request at the end of the line; it holds the turn at once when nobody does.
    void join(const std::shared_ptr<LineWaiter>& waiter);
    // Waits until the request is answered or handed the turn, at most until its deadline;
    // false when the deadline came first: it is then out of the line (a holder that had
    // taken it still answers its slot).
    bool await(std::unique_lock<std::mutex>& lock, LineWaiter& waiter);
    // Sets the request answered, out of the line, and wakes it.
    void answer(LineWaiter& waiter);
    // Takes the request out of the line unanswered: the holder decides it (its write is in
    // flight) and answers it afterwards.
    void take(LineWaiter& waiter);
    // Puts a request taken out back at the head of the line (it waits for the next turn).
    void putBack(const std::shared_ptr<LineWaiter>& waiter);
    // The holder is done: the turn goes to the oldest request in the line, or to nobody.
    void handOn();
    // The holder waits for the line to change (a newcomer, a request leaving) until `until`.
    void awaitChange(std::unique_lock<std::mutex>& lock, Clock::time_point until);
    // What the holder waits for changed outside the line (one it waited for will not come):
    // it looks again.
    void wakeHolder() { changed(); }

    // The requests of the kind in the line, oldest first.
    std::vector<std::shared_ptr<LineWaiter>> waiting(LineWaiter::Kind kind) const;
    std::size_t count(LineWaiter::Kind kind) const;
    bool held() const { return held_; }

private:
    void changed();

    std::deque<std::shared_ptr<LineWaiter>> line_;
    bool held_ = false;
    std::uint64_t changes_ = 0;
    std::condition_variable lineChanged_;
};

// Holds a project's turn for as long as it lives and hands it on when it ends, whichever
// way the holder leaves (answered, failed, thrown). Ends with the project's lock held.
class HeldTurn {
public:
    HeldTurn(WriteLine& line, std::unique_lock<std::mutex>& lock) : line_(line), lock_(lock) {}
    HeldTurn(const HeldTurn&) = delete;
    HeldTurn& operator=(const HeldTurn&) = delete;
    ~HeldTurn() {
        if (!lock_.owns_lock()) lock_.lock();
        line_.handOn();
    }

private:
    WriteLine& line_;
    std::unique_lock<std::mutex>& lock_;
};

}  // namespace dovede::devserver

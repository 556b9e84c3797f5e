#pragma once

#include "devserver/ConnectionFrontEnd.hpp"
#include "devserver/front/AccountRests.hpp"
#include "devserver/front/FrontJob.hpp"
#include "devserver/front/HolderTurns.hpp"
#include "devserver/front/LargeBodyTurns.hpp"
#include "devserver/front/LoopWatch.hpp"
#include "devserver/front/WorkerLine.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// Lets a connection's request, taken off the event loop, into the line for a worker: first
// its account's rest (a request like one its account was told to come back later with
// waits until then), then its account's turn of its kind (`HolderTurns`), then a large
// body's turn (`LargeBodyTurns`). A request kept out waits on the loop, holding no worker,
// watched only for its client hanging up. The loop runs all of it but `rest`,
// `endLargeBodyTurn`, the turns' giving back and what a worker asks before it takes its
// connection's next request itself.
class RequestAdmission {
public:
    using Clock = std::chrono::steady_clock;

    RequestAdmission(const ConnectionLimits& limits, const FrontEndHooks& hooks, LoopWatch& loop, WorkerLine& workers);
    RequestAdmission(const RequestAdmission&) = delete;
    RequestAdmission& operator=(const RequestAdmission&) = delete;

    // The end of the rest its account's requests like this one are under, if any.
    std::optional<Clock::time_point> restingUntil(const std::string& holder, const RequestHead& head);
    // A request of the holder was told to come back after `rest`: its likes wait until then.
    void rest(const std::string& holder, const RequestHead& head, std::chrono::milliseconds rest);

    // Holds the job, its connection off the loop, until its account's rest is over (see
    // `restingUntil`).
    void holdBack(FrontJob job, Clock::time_point until);
    // Puts the job, its connection off the loop, in the line for a worker once it has the
    // turns it takes, or has them refused; else it waits for them.
    void admit(FrontJob job);

    // The loop's turn: hands the jobs whose rest is over to the turns, the turns that freed
    // to the jobs waiting for them, and refuses those whose wait is over.
    void handOn();
    // The connection set aside here hung up: its job is dropped. False when none is here.
    bool hungUp(int fd);
    // A connection closed: a turn waiting for it to come back waits no more.
    void left(int fd);
    // The sooner of `nearest` and the next time a job set aside here is due a look.
    Clock::time_point nearestLook(Clock::time_point nearest) const;
    // Drops every job set aside (the server stopping).
    void clear();

    // The key of the turn of its kind its account's request takes (`HolderTurns`): "" for a
    // request of no account or kind, and for a step that is not its answer (its admission, a
    // piece of its answer, or an answer that reads no body).
    std::string holderTurnKey(const FrontConnection& connection, bool notItsAnswer) const;
    // A turn of the key taken for the connection's next request by the worker that has it,
    // only when one is free now; nothing else.
    std::optional<HeldHolderTurn> takeHolderTurnNow(const std::string& key, int fd);
    // Whether a request's body of `bodyBytes` is screened and answered in one of the few
    // turns for large bodies.
    bool largeBodyTakesTurn(const RequestHead& head, std::size_t bodyBytes) const;
    // A large body's turn ended (on a worker): the loop hands it on. True for the last one.
    bool endLargeBodyTurn(const std::string& holder);

private:
    Clock::time_point now() const { return frontNow(hooks_); }
    void awaitHolderTurn(FrontJob job);
    void handHolderTurns();
    bool takesLargeTurn(const FrontJob& job) const;
    void awaitLargeTurn(FrontJob job);
    void handLargeTurns();
    void releaseHeld();
    std::string turnKey(const FrontJob& job) const;

    const ConnectionLimits& limits_;
    const FrontEndHooks& hooks_;
    LoopWatch& loop_;
    WorkerLine& workers_;
    AccountRests rests_;
    // Large bodies being answered (see `endLargeBodyTurn`).
    LargeBodyTurns largeBodyTurns_;
    // An account's requests of a kind being answered and waiting (see `HeldHolderTurn`).
    HolderTurns holderTurns_;
    // Where a request's turn of its kind goes back: the loop is told when others wait for one.
    const HeldHolderTurn::GiveBack giveBackHolderTurn_;

    // Requests held back until their account's rest is over (see `holdBack`), by socket.
    struct HeldJob {
        FrontJob job;
        Clock::time_point until;
    };
    std::unordered_map<int, HeldJob> heldBack_;
    // Large bodies waiting for a turn (see `awaitLargeTurn`), by socket, numbered as they
    // began to wait.
    struct AwaitingTurn {
        FrontJob job;
        Clock::time_point until;
        std::uint64_t order = 0;
    };
    std::unordered_map<int, AwaitingTurn> awaitingTurn_;
    std::uint64_t awaited_ = 0;
    Clock::time_point nextTurnLook_;
    // Requests waiting for their account's turn of their kind (see `awaitHolderTurn`), by
    // socket.
    std::unordered_map<int, FrontJob> awaitingHolderTurn_;
    // Set when a turn of that kind ended with requests waiting, for the loop to hand it on.
    std::atomic<bool> holderTurnFreed_{false};
    // Set by a worker whose large body's turn ended, for the loop to hand it on.
    std::atomic<bool> largeTurnFreed_{false};
};

}  // namespace dovede::devserver

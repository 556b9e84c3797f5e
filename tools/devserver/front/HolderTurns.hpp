#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dovede::devserver {

// The turns an account's requests of one kind take (its appends), by key (the account and
// the kind): at most `atOnce` of a key's requests are answered at a time, whatever
// connections they come by; the others wait for a turn off the workers, in the order they
// came, each at most `wait`, and are refused past it. So an account's writers, however
// many, are answered one after another at the rate of one, instead of being turned away.
//
// A connection whose request was answered "send it again at once" (a change based on a
// sequence the log has moved past) is due back for `hold`: its next request of the kind
// takes the next turn before any that waits, and a turn that frees meanwhile waits for it.
// Otherwise the device whose change was just taken, knowing the new sequence first, would
// take every next write too, while another device of the same account, resending its
// change each time it loses, never lands. A connection that does not come back within its
// hold is not waited for again until it is next told to.
//
// Used from the loop and the workers; the caller passes the time.
class HolderTurns {
public:
    using Clock = std::chrono::steady_clock;
    struct Bounds {
        std::size_t atOnce = 1;
        std::chrono::milliseconds wait{5'000};
        std::chrono::microseconds hold{20'000};
    };

    explicit HolderTurns(Bounds bounds) : bounds_(bounds) {}

    // A request of `key` on connection `fd` asks for a turn: true when it takes one now.
    // Otherwise, with `queue`, it waits for one (see `hand`); without, nothing is kept.
    bool take(const std::string& key, int fd, Clock::time_point now, bool queue);
    // The request's turn ended; `dueBack` when its answer told its client to send it again
    // at once. True when requests of the key wait (the caller has `hand` look).
    bool end(const std::string& key, int fd, bool dueBack, Clock::time_point now);
    // A waiting request's client left: it no longer waits.
    void forget(const std::string& key, int fd);
    // The connection closed: it is due back no more. True when requests wait (the caller
    // has `hand` look).
    bool left(int fd);

    // A waiting request handed on: its turn, or, its wait over, its refusal.
    struct Handed {
        int fd = -1;
        bool taken = false;
    };
    // The waiting requests that take the turns free now, and those whose wait is over.
    std::vector<Handed> hand(Clock::time_point now);
    // The soonest end of a wait or a hold: `hand` may have something to hand then.
    std::optional<Clock::time_point> nextLook() const;

private:
    struct Waiter {
        int fd = -1;
        Clock::time_point since;
        // Its connection was due back: it goes before those that were not.
        bool first = false;
    };
    struct Kind {
        std::size_t taken = 0;
        std::deque<Waiter> waiting;
        // Connections due back, until when.
        std::unordered_map<int, Clock::time_point> due;
        bool idle() const { return taken == 0 && waiting.empty() && due.empty(); }
    };
    static void forgetHoldsOver(Kind& kind, Clock::time_point now);

    const Bounds bounds_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Kind> kinds_;
};

}  // namespace dovede::devserver

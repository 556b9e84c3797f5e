#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// The few turns for answering requests with a large body (parsing one takes memory in
// proportion to its size), handed across holders in turn: at most `atOnce` at a time and
// `perHolder` of them one holder's. A holder kept out by others' turns is remembered as
// waiting (for `kept` after its last try, while its request waits for a turn or its
// Retry-After brings it back); a turn that frees goes to those waiting, the longest waiting
// first, before anyone who is not. So two accounts sharing back to back cannot keep every
// turn from a third: its share gets in as soon as one of theirs ends.
class LargeBodyTurns {
public:
    using Clock = std::chrono::steady_clock;
    struct Bounds {
        std::size_t atOnce = 4;
        std::size_t perHolder = 2;
        std::chrono::milliseconds kept{5'000};
    };

    explicit LargeBodyTurns(Bounds bounds) : bounds_(bounds) {}

    enum class Taking {
        taken,
        // The holder has its own share at work: it waits for those, keeping nobody out.
        pastOwnShare,
        // Others hold the turns, or wait for them longer: the holder now waits too.
        othersFirst,
    };
    // A turn for the holder at `now`, or why there is none for it.
    Taking take(const std::string& holder, Clock::time_point now);
    // The holder's turn ended; true when no large body is being answered any more.
    bool end(const std::string& holder);
    // The holder no longer waits (its client left): a turn that frees is not kept for it.
    void forget(const std::string& holder);

private:
    struct Waiting {
        Clock::time_point since;
        Clock::time_point last;
    };

    const Bounds bounds_;
    std::mutex mutex_;
    std::size_t taken_ = 0;
    std::unordered_map<std::string, std::size_t> held_;
    std::unordered_map<std::string, Waiting> waiting_;
};

}  // namespace dovede::devserver

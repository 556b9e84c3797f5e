#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace dovede::devserver {

// How many of each account's appends were refused on arrival in a row (their base behind
// or past the log), not counting those based on a sequence the account was lately told for
// that project (see `told`). A client catching up sends its next append based on the
// sequence it was told, so a second in a row that is not comes from one that does not read
// its answers: the caller lets that connection, and the account's like requests, rest for
// `restAfter` the row before its next request, longer the longer the row. One that is
// catching up is not counted and never rests: where many members write at once the log may
// move on during every round trip of hers, and a rest would keep her out of the line's holds
// for good, while those whose appends happen to be in the server take every write. An
// account's devices write side by side, each catching up from the sequence it was told,
// which another device's answer may since have moved on: the last `toldKept` sequences told
// for the project all count as told. Only an append that goes into the project's line ends a
// row: one catching up in between does not, or a client sending one past and one behind what
// it was told, in turn, would never rest.
class RefusedAppendRows {
public:
    static constexpr std::chrono::milliseconds restAfterRefusalsInARow{10};
    static constexpr std::chrono::milliseconds longestRest{1'000};
    static constexpr std::size_t toldKept = 8;

    // An append of the account to the project, based on `base`, was refused on arrival: how
    // many of its appends were, in a row, this one included (0 when it was catching up: it
    // is not counted, and the row goes on).
    std::size_t refusedOnArrival(const std::string& accountID, const std::string& projectID, std::int64_t base);
    // An answer to an append of the account to the project named `latest` as the latest
    // sequence.
    void told(const std::string& accountID, const std::string& projectID, std::int64_t latest);
    // The rest after a row of `inARow` refusals: none for the first, then
    // `restAfterRefusalsInARow`, doubling with each further one up to `longestRest`.
    static std::chrono::milliseconds restAfter(std::size_t inARow);
    // An append of the account went past its arrival (into its project's line): the row
    // of refusals ends.
    void wentOn(const std::string& accountID);

private:
    struct Told {
        std::string projectID;
        // The latest sequences told for it, newest last.
        std::deque<std::int64_t> sequences;
    };
    std::mutex mutex_;
    // Appends refused on arrival in a row, by account (none kept at 0).
    std::unordered_map<std::string, std::size_t> refusedInARow_;
    // The project each account's last append answer named, and what it was told of it.
    std::unordered_map<std::string, Told> lastTold_;
};

}  // namespace dovede::devserver

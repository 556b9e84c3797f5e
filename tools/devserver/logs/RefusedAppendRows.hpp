#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// The appends each account has being handled at once, whatever project they name and
// however many connections they come by: at most `handled`, and at most `waiting` more
// wait for one of those to end, oldest first, each no longer than `wait`. Past that an
// append is refused at once (the caller answers 429 with Retry-After): one account sending
// appends from many connections then takes no more of the server's workers and CPU than
// `handled + waiting` requests of anyone else, and its waiting ones cost nothing but a
// sleeping worker. An honest client sends one append at a time per device, so two
// devices never see the refusal, at most a short wait.
//
// A turn is held from the route's start until its answer is made, and lives safely past
// the owner. Every way out of a turn or a wait hands the turn to the oldest waiter.
class AppendsInFlight {
public:
    struct Bounds {
        std::size_t handled = 1;
        std::size_t waiting = 1;
        std::chrono::milliseconds wait{5'000};
    };

    explicit AppendsInFlight(Bounds bounds);

    class Turn {
    public:
        Turn(Turn&& other) noexcept = default;
        Turn& operator=(Turn&& other) noexcept;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();

    private:
        friend class AppendsInFlight;
        struct Accounts;
        Turn(std::shared_ptr<Accounts> accounts, std::string accountID);
        void release();
        std::shared_ptr<Accounts> accounts_;
        std::string accountID_;
    };

    enum class Refusal {
        // The account has as many appends handled and waiting as it may.
        tooMany,
        // It waited for one of its appends to end, and none did within `wait`.
        waitedTooLong,
    };

    // A turn for an append of the account: at once when it has fewer than `handled`,
    // otherwise after waiting for one when fewer than `waiting` wait; else the refusal.
    std::optional<Turn> take(const std::string& accountID, Refusal* refusal = nullptr);
    // An append of the account to the project, based on `base`, was refused on arrival
    // (its base behind or past the log): how many of its appends were, in a row, this one
    // included, not counting those based on the latest sequence the account was last told
    // for that project (see `told`). A client catching up sends its next append based on
    // the sequence it was told, so a second in a row that is not comes from one that does
    // not read its answers: the caller lets that connection rest for
    // `restAfterRefusalsInARow` before its next request. One that is catching up ends the
    // row and never rests: where many members write at once the log may move on during
    // every round trip of hers, and a rest would keep her out of the line's holds for
    // good, while those whose appends happen to be in the server take every write.
    std::size_t refusedOnArrival(const std::string& accountID, const std::string& projectID, std::int64_t base);
    // An answer to an append of the account to the project named `latest` as the latest
    // sequence.
    void told(const std::string& accountID, const std::string& projectID, std::int64_t latest);
    // An append of the account went past its arrival (into its project's line): the row
    // of refusals ends.
    void wentOn(const std::string& accountID);
    static constexpr std::chrono::milliseconds restAfterRefusalsInARow{10};

    // The account's appends being handled, and waiting (tests read them).
    std::size_t handled(const std::string& accountID) const;
    std::size_t waiting(const std::string& accountID) const;

private:
    std::shared_ptr<Turn::Accounts> accounts_;
};

}  // namespace dovede::devserver

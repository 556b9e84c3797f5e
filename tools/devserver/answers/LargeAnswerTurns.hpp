#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// The large answers being written at once: at most `perAccount` of each account's, so one
// account's reads of its own large history, however many connections it opens, are a
// bounded share of the server's workers, memory and database; and at most `atOnce` of all
// accounts', so many accounts together cannot take them all either. The server's turns are
// shared fairly: an account's first answer may take any free one, a further one only while
// fewer than half of them are held, so at least half are always left to accounts with none
// under way. Past a bound the route answers 503 with Retry-After at once (waiting would
// hold a worker others need). A turn is taken before any work is done for the answer, held
// until its last piece is made or its connection ends, and lives safely past the turns'
// owner.
class LargeAnswerTurns {
public:
    LargeAnswerTurns(std::size_t perAccount, std::size_t atOnce);

    class Turn {
    public:
        Turn(Turn&& other) noexcept = default;
        Turn& operator=(Turn&& other) noexcept;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();

    private:
        friend class LargeAnswerTurns;
        struct Counts;
        Turn(std::shared_ptr<Counts> counts, std::string accountID);
        void release();
        std::shared_ptr<Counts> counts_;
        std::string accountID_;
    };

    // Why no turn was given.
    enum class Refusal {
        // The account holds as many as it may.
        account,
        // The server's turns are taken (or, for an account that holds one, half of them).
        server,
    };
    // A turn for the account, or why there is none (into `why` when given).
    std::optional<Turn> take(const std::string& accountID, Refusal* why = nullptr);
    // The turns the account holds.
    std::size_t held(const std::string& accountID) const;
    // The turns all accounts hold together.
    std::size_t heldInAll() const;

private:
    std::shared_ptr<Turn::Counts> counts_;
};

}  // namespace dovede::devserver

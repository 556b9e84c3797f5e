#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// The large answers each account has being written at once, at most `perAccount`: one
// account's reads of its own large history, however many connections it opens, are a
// bounded share of the server's workers, memory and database. Past the bound the route
// answers 503 with Retry-After at once (waiting would hold a worker others need). A turn is
// held from the answer's start until its last piece is made or its connection ends, and
// lives safely past the turns' owner.
class LargeAnswerTurns {
public:
    explicit LargeAnswerTurns(std::size_t perAccount);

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

    // A turn for the account, or nothing when it holds as many as it may.
    std::optional<Turn> take(const std::string& accountID);
    // The turns the account holds.
    std::size_t held(const std::string& accountID) const;

private:
    std::shared_ptr<Turn::Counts> counts_;
};

}  // namespace dovede::devserver

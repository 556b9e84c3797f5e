/*
 * Counts large answers under one mutex, per account and in all, in a block shared by the owner and
 * the turns it hands out. Taking a turn raises both counts, and destroying or overwriting that
 * turn lowers them again, so callers never give one back by hand.
 */
#include "devserver/answers/LargeAnswerTurns.hpp"

#include <utility>

namespace dovede::devserver {

struct LargeAnswerTurns::Turn::Counts {
    std::size_t perAccount = 0;
    std::size_t atOnce = 0;
    mutable std::mutex mutex;
    // An account has an entry only while it holds a turn, and `heldInAll` is the sum of the
    // entries.
    std::unordered_map<std::string, std::size_t> held;
    std::size_t heldInAll = 0;
};

LargeAnswerTurns::LargeAnswerTurns(std::size_t perAccount, std::size_t atOnce)
    : counts_(std::make_shared<Turn::Counts>()) {
    counts_->perAccount = perAccount;
    counts_->atOnce = atOnce;
}

std::optional<LargeAnswerTurns::Turn> LargeAnswerTurns::take(const std::string& accountID, Refusal* why) {
    std::lock_guard lock(counts_->mutex);
    const auto found = counts_->held.find(accountID);
    const std::size_t held = found == counts_->held.end() ? 0 : found->second;
    const auto refuse = [why](Refusal reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Checked first, so an account at its own bound is told `account` even when the server is full
    // too.
    if (held >= counts_->perAccount) return refuse(Refusal::account);
    // A second answer of one account uses only the first half of the server's turns.
    const std::size_t open = held == 0 ? counts_->atOnce : counts_->atOnce / 2;
    // With `atOnce` 8, an account holding none is refused once 8 are held, one already holding a
    // turn once 4 are. With `atOnce` 1 the half is 0, so a further turn is always refused.
    if (counts_->heldInAll >= open) return refuse(Refusal::server);
    ++counts_->held[accountID];
    ++counts_->heldInAll;
    return Turn(counts_, accountID);
}

std::size_t LargeAnswerTurns::held(const std::string& accountID) const {
    std::lock_guard lock(counts_->mutex);
    const auto found = counts_->held.find(accountID);
    return found == counts_->held.end() ? 0 : found->second;
}

std::size_t LargeAnswerTurns::heldInAll() const {
    std::lock_guard lock(counts_->mutex);
    return counts_->heldInAll;
}

LargeAnswerTurns::Turn::Turn(std::shared_ptr<Counts> counts, std::string accountID)
    : counts_(std::move(counts)), accountID_(std::move(accountID)) {}

LargeAnswerTurns::Turn& LargeAnswerTurns::Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        // The turn held so far must be given back before its fields are overwritten, or its count
        // would never go down.
        release();
        counts_ = std::move(other.counts_);
        accountID_ = std::move(other.accountID_);
    }
    return *this;
}

LargeAnswerTurns::Turn::~Turn() { release(); }

// Emptying `counts_` makes a repeated call, or one on a moved-from turn, do nothing.
void LargeAnswerTurns::Turn::release() {
    // Kept here until the lock is let go: the turns' owner may already be gone.
    const std::shared_ptr<Counts> counts = std::exchange(counts_, nullptr);
    if (!counts) return;
    std::lock_guard lock(counts->mutex);
    const auto found = counts->held.find(accountID_);
    if (found == counts->held.end()) return;
    --counts->heldInAll;
    if (--found->second == 0) counts->held.erase(found);
}

}  // namespace dovede::devserver

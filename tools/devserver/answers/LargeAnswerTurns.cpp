#include "devserver/answers/LargeAnswerTurns.hpp"

#include <utility>

namespace dovede::devserver {

struct LargeAnswerTurns::Turn::Counts {
    std::size_t perAccount = 0;
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::size_t> held;
};

LargeAnswerTurns::LargeAnswerTurns(std::size_t perAccount) : counts_(std::make_shared<Turn::Counts>()) {
    counts_->perAccount = perAccount;
}

std::optional<LargeAnswerTurns::Turn> LargeAnswerTurns::take(const std::string& accountID) {
    std::lock_guard lock(counts_->mutex);
    auto& held = counts_->held[accountID];
    if (held >= counts_->perAccount) {
        if (held == 0) counts_->held.erase(accountID);
        return std::nullopt;
    }
    ++held;
    return Turn(counts_, accountID);
}

std::size_t LargeAnswerTurns::held(const std::string& accountID) const {
    std::lock_guard lock(counts_->mutex);
    const auto found = counts_->held.find(accountID);
    return found == counts_->held.end() ? 0 : found->second;
}

LargeAnswerTurns::Turn::Turn(std::shared_ptr<Counts> counts, std::string accountID)
    : counts_(std::move(counts)), accountID_(std::move(accountID)) {}

LargeAnswerTurns::Turn& LargeAnswerTurns::Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        release();
        counts_ = std::move(other.counts_);
        accountID_ = std::move(other.accountID_);
    }
    return *this;
}

LargeAnswerTurns::Turn::~Turn() { release(); }

void LargeAnswerTurns::Turn::release() {
    // Kept here until the lock is let go: the turns' owner may already be gone.
    const std::shared_ptr<Counts> counts = std::exchange(counts_, nullptr);
    if (!counts) return;
    std::lock_guard lock(counts->mutex);
    const auto found = counts->held.find(accountID_);
    if (found != counts->held.end() && --found->second == 0) counts->held.erase(found);
}

}  // namespace dovede::devserver

#include "devserver/logs/AppendsInFlight.hpp"

#include <algorithm>
#include <utility>

namespace dovede::devserver {

namespace {

// One append waiting for a turn; it sleeps on its own condition.
struct Waiter {
    std::condition_variable woken;
    // A turn was handed to it.
    bool granted = false;
};

struct Account {
    std::size_t handled = 0;
    std::deque<std::shared_ptr<Waiter>> waiting;
};

}  // namespace

struct AppendsInFlight::Turn::Accounts {
    Bounds bounds;
    mutable std::mutex mutex;
    std::unordered_map<std::string, Account> accounts;
    // Appends refused on arrival in a row, by account (none kept at 0).
    std::unordered_map<std::string, std::size_t> refusedInARow;
    // The project and latest sequence each account's last append answer named.
    std::unordered_map<std::string, std::pair<std::string, std::int64_t>> lastTold;
};

AppendsInFlight::AppendsInFlight(Bounds bounds) : accounts_(std::make_shared<Turn::Accounts>()) {
    accounts_->bounds = bounds;
}

std::optional<AppendsInFlight::Turn> AppendsInFlight::take(const std::string& accountID, Refusal* refusal) {
    std::unique_lock lock(accounts_->mutex);
    const Bounds& bounds = accounts_->bounds;
    auto [found, made] = accounts_->accounts.try_emplace(accountID);
    Account& account = found->second;
    // One waiting goes first: a newcomer does not pass it.
    if (account.handled < bounds.handled && account.waiting.empty()) {
        ++account.handled;
        return Turn(accounts_, accountID);
    }
    if (account.waiting.size() >= bounds.waiting) {
        if (made) accounts_->accounts.erase(found);
        if (refusal) *refusal = Refusal::tooMany;
        return std::nullopt;
    }
    auto waiter = std::make_shared<Waiter>();
    account.waiting.push_back(waiter);
    const auto deadline = std::chrono::steady_clock::now() + bounds.wait;
    waiter->woken.wait_until(lock, deadline, [&] { return waiter->granted; });
    // Looked up again: the map may have rehashed meanwhile (the account's entry itself
    // stays while one of its appends waits).
    Account& now = accounts_->accounts.at(accountID);
    if (waiter->granted) return Turn(accounts_, accountID);
    std::erase(now.waiting, waiter);
    if (now.handled == 0 && now.waiting.empty()) accounts_->accounts.erase(accountID);
    if (refusal) *refusal = Refusal::waitedTooLong;
    return std::nullopt;
}

std::size_t AppendsInFlight::refusedOnArrival(const std::string& accountID, const std::string& projectID,
                                              std::int64_t base) {
    std::lock_guard lock(accounts_->mutex);
    const auto told = accounts_->lastTold.find(accountID);
    if (told != accounts_->lastTold.end() && told->second.first == projectID && told->second.second == base) {
        accounts_->refusedInARow.erase(accountID);
        return 0;
    }
    return ++accounts_->refusedInARow[accountID];
}

void AppendsInFlight::told(const std::string& accountID, const std::string& projectID, std::int64_t latest) {
    std::lock_guard lock(accounts_->mutex);
    accounts_->lastTold[accountID] = {projectID, latest};
}

void AppendsInFlight::wentOn(const std::string& accountID) {
    std::lock_guard lock(accounts_->mutex);
    accounts_->refusedInARow.erase(accountID);
}

std::size_t AppendsInFlight::handled(const std::string& accountID) const {
    std::lock_guard lock(accounts_->mutex);
    const auto found = accounts_->accounts.find(accountID);
    return found == accounts_->accounts.end() ? 0 : found->second.handled;
}

std::size_t AppendsInFlight::waiting(const std::string& accountID) const {
    std::lock_guard lock(accounts_->mutex);
    const auto found = accounts_->accounts.find(accountID);
    return found == accounts_->accounts.end() ? 0 : found->second.waiting.size();
}

AppendsInFlight::Turn::Turn(std::shared_ptr<Accounts> accounts, std::string accountID)
    : accounts_(std::move(accounts)), accountID_(std::move(accountID)) {}

AppendsInFlight::Turn& AppendsInFlight::Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        release();
        accounts_ = std::move(other.accounts_);
        accountID_ = std::move(other.accountID_);
    }
    return *this;
}

AppendsInFlight::Turn::~Turn() { release(); }

void AppendsInFlight::Turn::release() {
    // Kept here until the lock is let go: the turns' owner may already be gone.
    const std::shared_ptr<Accounts> accounts = std::exchange(accounts_, nullptr);
    if (!accounts) return;
    std::lock_guard lock(accounts->mutex);
    const auto found = accounts->accounts.find(accountID_);
    if (found == accounts->accounts.end()) return;
    Account& account = found->second;
    // The turn goes straight to the oldest waiter, so no newcomer takes it in between.
    if (!account.waiting.empty()) {
        const auto next = account.waiting.front();
        account.waiting.pop_front();
        next->granted = true;
        next->woken.notify_one();
        return;
    }
    if (--account.handled == 0) accounts->accounts.erase(found);
}

}  // namespace dovede::devserver

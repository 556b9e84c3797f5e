/*
 * Keeps connections and declared body bytes per holder, with server-wide totals of open
 * connections and arrived bytes, all under one mutex. `open` puts a connection in the "" pool,
 * `claim` moves it to an account, and `close` must name whoever holds it by then. Giving back the
 * last of a holder's connections or bytes erases its entry if nothing else is counted there.
 */
#include "devserver/front/HolderLoad.hpp"

#include <algorithm>

namespace dovede::devserver {

bool HolderLoad::open() {
    std::lock_guard lock(mutex_);
    if (connections_ >= bounds_.connections) return false;
    ++connections_;
    ++holders_[""].connections;
    return true;
}

void HolderLoad::close(const std::string& from) {
    std::lock_guard lock(mutex_);
    const auto found = holders_.find(from);
    if (found == holders_.end() || found->second.connections == 0) return;
    --found->second.connections;
    --connections_;
    forgetIfIdle(from);
}

bool HolderLoad::claim(const std::string& from, const std::string& to) {
    if (from == to) return true;
    std::lock_guard lock(mutex_);
    auto& taking = holders_[to];
    if (!to.empty() && taking.connections >= bounds_.connectionsPerAccount) {
        // The lookup above may have just made an empty entry, which a refusal must not leave
        // behind.
        forgetIfIdle(to);
        return false;
    }
    const auto found = holders_.find(from);
    if (found != holders_.end() && found->second.connections > 0) {
        --found->second.connections;
        // `from` and `to` differ here, so this cannot erase the entry `taking` refers to, and
        // erasing another element leaves references into an `unordered_map` valid.
        forgetIfIdle(from);
    }
    ++taking.connections;
    return true;
}

bool HolderLoad::unclaimedOverfull() const {
    std::lock_guard lock(mutex_);
    const auto found = holders_.find("");
    return found != holders_.end() && found->second.connections > bounds_.unclaimedConnections;
}

bool HolderLoad::reserve(const std::string& holder, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    auto& load = holders_[holder];
    // Compared as room left, since adding to `load.bytes` could overflow: with a share of 128 MiB
    // and 100 held, 28 more pass and 29 are refused.
    if (bytes > bounds_.bytesPerHolder - std::min(load.bytes, bounds_.bytesPerHolder)) {
        forgetIfIdle(holder);
        return false;
    }
    load.bytes += bytes;
    return true;
}

void HolderLoad::release(const std::string& holder, std::size_t bytes) {
    if (bytes == 0) return;
    std::lock_guard lock(mutex_);
    const auto found = holders_.find(holder);
    if (found == holders_.end()) return;
    found->second.bytes -= std::min(bytes, found->second.bytes);
    forgetIfIdle(holder);
}

bool HolderLoad::arrive(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (bytes > bounds_.bytes - std::min(arrived_, bounds_.bytes)) return false;
    arrived_ += bytes;
    return true;
}

void HolderLoad::leave(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    arrived_ -= std::min(bytes, arrived_);
}

std::size_t HolderLoad::connections(const std::string& holder) const {
    std::lock_guard lock(mutex_);
    const auto found = holders_.find(holder);
    return found == holders_.end() ? 0 : found->second.connections;
}

void HolderLoad::forgetIfIdle(const std::string& holder) {
    const auto found = holders_.find(holder);
    if (found != holders_.end() && found->second.connections == 0 && found->second.bytes == 0) holders_.erase(found);
}

}  // namespace dovede::devserver

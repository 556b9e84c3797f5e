/*
 * Keeps, under one lock, the time until which a holder's requests of one method and path must
 * wait; an empty holder is never held.
 */
#include "devserver/front/AccountRests.hpp"

#include <algorithm>

namespace dovede::devserver {

std::optional<AccountRests::Clock::time_point> AccountRests::until(const std::string& holder, const RequestHead& head,
                                                                   Clock::time_point now) {
    if (holder.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto found = rests_.find(keyOf(holder, head));
    if (found == rests_.end() || found->second <= now) return std::nullopt;
    return found->second;
}

void AccountRests::rest(const std::string& holder, const RequestHead& head, std::chrono::milliseconds rest,
                        Clock::time_point now) {
    if (holder.empty()) return;
    const auto until = now + rest;
    std::lock_guard lock(mutex_);
    // Ended rests are dropped only here, once 4096 entries are held; running ones stay, so the map
    // can pass that size.
    if (rests_.size() >= 4096) std::erase_if(rests_, [&](const auto& entry) { return entry.second <= now; });
    auto& kept = rests_[keyOf(holder, head)];
    // The later end wins: with 10 s left, a new rest of 2 s changes nothing.
    kept = std::max(kept, until);
}

std::string AccountRests::keyOf(const std::string& holder, const RequestHead& head) {
    return holder + ' ' + head.method + ' ' + head.routedPath;
}

}  // namespace dovede::devserver

/*
 * Hands out a limited number of turns per key, under one mutex. `take` grants a turn at once or
 * queues the request, `end` frees it and may mark the connection as due back, and `hand` gives
 * free turns to waiters and refuses those that waited too long. Nothing here runs on a timer: the
 * caller runs `hand` when `end` or `left` returns true, and at the time `nextLook` names.
 */
#include "devserver/front/HolderTurns.hpp"

#include <algorithm>
#include <iterator>

namespace dovede::devserver {

void HolderTurns::forgetHoldsOver(Kind& kind, Clock::time_point now) {
    std::erase_if(kind.due, [&](const auto& entry) { return entry.second <= now; });
}

bool HolderTurns::take(const std::string& key, int fd, Clock::time_point now, bool queue) {
    std::lock_guard lock(mutex_);
    Kind& kind = kinds_[key];
    forgetHoldsOver(kind, now);
    const bool due = kind.due.contains(fd);
    // One due back goes first; another goes only when nobody waits or is due back before it.
    const bool free = kind.taken < bounds_.atOnce;
    if (free && (due || (kind.waiting.empty() && kind.due.empty()))) {
        kind.due.erase(fd);
        ++kind.taken;
        return true;
    }
    if (!queue) {
        if (kind.idle()) kinds_.erase(key);
        return false;
    }
    // The priority moves from the hold into the waiter; left in `due`, the entry would keep other
    // waiters back until it ran out.
    kind.due.erase(fd);
    const Waiter waiter{fd, now, due};
    if (due) {
        // Lands behind earlier returning waiters and ahead of the rest: with A and B returning and
        // C not, D goes between B and C.
        const auto after = std::ranges::find_if(kind.waiting, [](const Waiter& other) { return !other.first; });
        kind.waiting.insert(after, waiter);
    } else {
        kind.waiting.push_back(waiter);
    }
    return false;
}

bool HolderTurns::end(const std::string& key, int fd, bool dueBack, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto found = kinds_.find(key);
    if (found == kinds_.end()) return false;
    Kind& kind = found->second;
    if (kind.taken > 0) --kind.taken;
    if (dueBack && bounds_.hold.count() > 0) {
        kind.due[fd] = now + std::chrono::duration_cast<Clock::duration>(bounds_.hold);
    }
    const bool waited = !kind.waiting.empty();
    if (kind.idle()) kinds_.erase(found);
    return waited;
}

void HolderTurns::forget(const std::string& key, int fd) {
    std::lock_guard lock(mutex_);
    const auto found = kinds_.find(key);
    if (found == kinds_.end()) return;
    std::erase_if(found->second.waiting, [fd](const Waiter& waiter) { return waiter.fd == fd; });
    if (found->second.idle()) kinds_.erase(found);
}

bool HolderTurns::left(int fd) {
    std::lock_guard lock(mutex_);
    bool waited = false;
    for (auto entry = kinds_.begin(); entry != kinds_.end();) {
        // Descriptor numbers are reused, so a hold kept past the close could give its priority to
        // a new client.
        entry->second.due.erase(fd);
        waited = waited || !entry->second.waiting.empty();
        entry = entry->second.idle() ? kinds_.erase(entry) : std::next(entry);
    }
    return waited;
}

std::vector<HolderTurns::Handed> HolderTurns::hand(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    std::vector<Handed> handed;
    for (auto entry = kinds_.begin(); entry != kinds_.end();) {
        Kind& kind = entry->second;
        forgetHoldsOver(kind, now);
        // Returning waiters stand at the front, so looking at the first is enough. With one turn
        // free, 5 waiting and 7 due back, 5 gets nothing until 7 has had its turn or its hold
        // ends.
        while (kind.taken < bounds_.atOnce && !kind.waiting.empty()) {
            // A turn waits for a connection due back, unless one due back already waits.
            if (!kind.waiting.front().first && !kind.due.empty()) break;
            handed.push_back({kind.waiting.front().fd, true});
            kind.waiting.pop_front();
            ++kind.taken;
        }
        // Runs after the turns are given, so a request whose wait ends now still gets a free one.
        // The whole queue is searched because returning waiters go in ahead of older ones.
        for (auto waiter = kind.waiting.begin(); waiter != kind.waiting.end();) {
            if (waiter->since + bounds_.wait > now) {
                ++waiter;
                continue;
            }
            handed.push_back({waiter->fd, false});
            waiter = kind.waiting.erase(waiter);
        }
        entry = kind.idle() ? kinds_.erase(entry) : std::next(entry);
    }
    return handed;
}

std::optional<HolderTurns::Clock::time_point> HolderTurns::nextLook() const {
    std::lock_guard lock(mutex_);
    std::optional<Clock::time_point> soonest;
    const auto consider = [&](Clock::time_point at) { soonest = soonest ? std::min(*soonest, at) : at; };
    for (const auto& [key, kind] : kinds_) {
        // A hold matters only to someone waiting behind it, so a key with no waiters asks for no
        // look.
        if (kind.waiting.empty()) continue;
        for (const auto& [fd, until] : kind.due) consider(until);
        for (const auto& waiter : kind.waiting) consider(waiter.since + bounds_.wait);
    }
    return soonest;
}

}  // namespace dovede::devserver

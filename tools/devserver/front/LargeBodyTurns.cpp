/*
 * Gives out the turns for large bodies under one lock, since the event loop takes them and workers
 * end them. `take` counts a turn to its holder or notes the holder as waiting; each turn taken
 * needs one `end`, or the count stays up.
 */
#include "devserver/front/LargeBodyTurns.hpp"

#include <algorithm>

namespace dovede::devserver {

LargeBodyTurns::Taking LargeBodyTurns::take(const std::string& holder, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [&](const auto& entry) { return entry.second.last + bounds_.kept <= now; });
    const auto heldNow = held_.find(holder);
    const std::size_t held = heldNow == held_.end() ? 0 : heldNow->second;
    // Past its own share the holder waits for its own turns to end; it keeps nobody out.
    if (held >= bounds_.perHolder) return Taking::pastOwnShare;
    const auto mine = waiting_.find(holder);
    // A newcomer has every other waiting holder ahead of it, one already waiting only those with
    // an earlier `since`. With 4 at once, 3 taken and one holder ahead, 1 free is not more than 1,
    // so the turn is left for that holder.
    const std::size_t ahead = static_cast<std::size_t>(std::count_if(waiting_.begin(), waiting_.end(), [&](const auto& entry) {
        return entry.first != holder && (mine == waiting_.end() || entry.second.since < mine->second.since);
    }));
    const std::size_t free = bounds_.atOnce - std::min(taken_, bounds_.atOnce);
    if (free > ahead) {
        ++taken_;
        ++held_[holder];
        if (mine != waiting_.end()) waiting_.erase(mine);
        return Taking::taken;
    }
    if (mine == waiting_.end()) {
        waiting_.emplace(holder, Waiting{now, now});
    } else {
        mine->second.last = now;
    }
    return Taking::othersFirst;
}

bool LargeBodyTurns::end(const std::string& holder) {
    std::lock_guard lock(mutex_);
    if (const auto found = held_.find(holder); found != held_.end() && --found->second == 0) held_.erase(found);
    if (taken_ > 0) --taken_;
    return taken_ == 0;
}

void LargeBodyTurns::forget(const std::string& holder) {
    std::lock_guard lock(mutex_);
    waiting_.erase(holder);
}

}  // namespace dovede::devserver

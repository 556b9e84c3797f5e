/*
 * Counts each account's appends refused in a row and remembers the sequences it was last told.
 * `told` fills the list that `refusedOnArrival` checks a base against, and `wentOn` drops the
 * count. One mutex guards both maps.
 */
#include "devserver/logs/RefusedAppendRows.hpp"

#include <algorithm>

namespace dovede::devserver {

std::size_t RefusedAppendRows::refusedOnArrival(const std::string& accountID, const std::string& projectID,
                                                std::int64_t base) {
    std::lock_guard lock(mutex_);
    const auto told = lastTold_.find(accountID);
    if (told != lastTold_.end() && told->second.projectID == projectID &&
        std::ranges::find(told->second.sequences, base) != told->second.sequences.end()) {
        return 0;
    }
    return ++refusedInARow_[accountID];
}

void RefusedAppendRows::told(const std::string& accountID, const std::string& projectID, std::int64_t latest) {
    std::lock_guard lock(mutex_);
    Told& told = lastTold_[accountID];
    if (told.projectID != projectID) {
        told.projectID = projectID;
        told.sequences.clear();
    }
    // A repeated sequence keeps its place, so it is not made newer by being told again.
    if (std::ranges::find(told.sequences, latest) != told.sequences.end()) return;
    told.sequences.push_back(latest);
    if (told.sequences.size() > toldKept) told.sequences.pop_front();
}

std::chrono::milliseconds RefusedAppendRows::restAfter(std::size_t inARow) {
    if (inARow < 2) return std::chrono::milliseconds(0);
    std::chrono::milliseconds rest = restAfterRefusalsInARow;
    // A row of 2 rests 10 ms, 3 rests 20, 8 rests 640, and 9 reaches 1280, cut to 1000. Stopping
    // at the limit keeps a very long row from overflowing.
    for (std::size_t more = 2; more < inARow && rest < longestRest; ++more) rest *= 2;
    return std::min(rest, longestRest);
}

void RefusedAppendRows::wentOn(const std::string& accountID) {
    std::lock_guard lock(mutex_);
    refusedInARow_.erase(accountID);
}

}  // namespace dovede::devserver

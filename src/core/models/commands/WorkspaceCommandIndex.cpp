/*
 * Answers quickly whether a command may already stand in an event history, using a linear-probing
 * table of hashes. recordAppending() keeps the table in step with the history or rebuilds it, and
 * mayContain() means something only while covers() holds for that history.
 */
#include "core/models/commands/WorkspaceCommandIndex.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede {

bool WorkspaceCommandIndex::covers(const std::vector<WorkspaceEvent>& history) const {
    if (coveredEventCount_ != history.size()) return false;
    if (history.empty()) return true;
    return lastCommandID_ && history.back().commandID() == *lastCommandID_;
}

std::size_t WorkspaceCommandIndex::hashOf(const WorkspaceCommandID& commandID) {
    // A hash of 0 becomes 1.
    return std::max<std::size_t>(1, std::hash<WorkspaceCommandID>{}(commandID));
}

bool WorkspaceCommandIndex::mayContain(const WorkspaceCommandID& commandID) const {
    // Without this return the mask below would wrap around for a table of size zero.
    if (hashes_.empty()) return false;
    const std::size_t hash = hashOf(commandID);
    const std::size_t mask = hashes_.size() - 1;
    // Ends because the table is never full.
    for (std::size_t at = hash & mask; hashes_[at] != 0; at = (at + 1) & mask) {
        if (hashes_[at] == hash) return true;
    }
    return false;
}

void WorkspaceCommandIndex::reserve(std::size_t eventCount) {
    // For 100 events this gives 200, rounded up to 256; for 5 it gives 16.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, eventCount * 2));
    if (capacity > hashes_.size()) grow(capacity);
}

void WorkspaceCommandIndex::grow(std::size_t capacity) {
    std::vector<std::size_t> old = std::exchange(hashes_, std::vector<std::size_t>(capacity, 0));
    hashCount_ = 0;
    for (const std::size_t hash : old) {
        if (hash != 0) insert(hash);
    }
}

void WorkspaceCommandIndex::insert(std::size_t hash) {
    // With 16 places the ninth hash needs 18, so the table grows to 32 first.
    if ((hashCount_ + 1) * 2 > hashes_.size()) grow(std::max<std::size_t>(16, hashes_.size() * 2));
    const std::size_t mask = hashes_.size() - 1;
    std::size_t at = hash & mask;
    while (hashes_[at] != 0) {
        if (hashes_[at] == hash) return;
        at = (at + 1) & mask;
    }
    hashes_[at] = hash;
    ++hashCount_;
}

void WorkspaceCommandIndex::recordAppending(const std::vector<WorkspaceEvent>& history,
                                            const WorkspaceCommandID& commandID) {
    if (!covers(history)) {
        // Emptying the table makes reserve() allocate a zeroed one, so no old hash survives.
        hashes_.clear();
        hashCount_ = 0;
        reserve(history.size() + 1);
        for (const auto& event : history) insert(hashOf(event.commandID()));
    }
    insert(hashOf(commandID));
    // Counts the event the caller has yet to append; covers() holds again once it is there.
    coveredEventCount_ = history.size() + 1;
    lastCommandID_ = commandID;
}

}  // namespace dovede

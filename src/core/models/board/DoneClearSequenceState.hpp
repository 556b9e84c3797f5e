/*
 * Tracks one pass over a list of cards. Starting a pass stores the order and wipes earlier
 * progress, the mark calls record results against that order, and finishing resets everything to
 * idle. What remains is worked out on demand from the order and the cleared set.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// A running clear of the Done column: its cards in board order, those already cleared
// and a card whose clearing failed. Idle when it holds no cards.
struct DoneClearSequenceState {
    std::vector<WorkItemID> orderedItemIDs;
    std::unordered_set<WorkItemID> clearedItemIDs;
    std::optional<WorkItemID> failedItemID;

    bool isActive() const { return !orderedItemIDs.empty(); }

    // With the order A, B, C and B cleared, this gives A, C. A failed card stays in the result
    // until it is also marked cleared.
    std::vector<WorkItemID> remainingItemIDs() const {
        std::vector<WorkItemID> remaining;
        for (const auto& id : orderedItemIDs) {
            if (!clearedItemIDs.contains(id)) remaining.push_back(id);
        }
        return remaining;
    }
    std::unordered_set<WorkItemID> remainingItemIDSet() const {
        const auto remaining = remainingItemIDs();
        return {remaining.begin(), remaining.end()};
    }

    void start(std::vector<WorkItemID> itemIDs) {
        orderedItemIDs = std::move(itemIDs);
        clearedItemIDs.clear();
        failedItemID.reset();
    }
    void markCleared(const WorkItemID& id) {
        // Identifiers outside the current order are ignored, so a late report from an earlier pass
        // adds nothing here.
        if (contains(id)) clearedItemIDs.insert(id);
    }
    // Leaves failedItemID as it was.
    void markRemainingCleared() { clearedItemIDs.insert(orderedItemIDs.begin(), orderedItemIDs.end()); }
    void markFailed(const WorkItemID& id) {
        if (contains(id)) failedItemID = id;
    }
    void finish() { *this = DoneClearSequenceState{}; }

    friend bool operator==(const DoneClearSequenceState&, const DoneClearSequenceState&) = default;

private:
    bool contains(const WorkItemID& id) const {
        return std::find(orderedItemIDs.begin(), orderedItemIDs.end(), id) != orderedItemIDs.end();
    }
};

}  // namespace dovede

#pragma once

#include <unordered_set>
#include <vector>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/UnorderedHash.hpp"

namespace dovede {

// The completed tasks hidden from the board while their removal is pending.
struct DoneClearPendingRemovalState {
    std::unordered_set<WorkItemID> itemIDs;

    bool isActive() const { return !itemIDs.empty(); }

    // Adds the identifiers (`register` is a C++ keyword).
    void register_(const std::vector<WorkItemID>& ids) { itemIDs.insert(ids.begin(), ids.end()); }
    // Keeps only the identifiers still among the live completed tasks.
    void reconcile(const std::unordered_set<WorkItemID>& liveDoneItemIDs) {
        std::erase_if(itemIDs, [&](const WorkItemID& id) { return !liveDoneItemIDs.contains(id); });
    }
    void remove(const std::vector<WorkItemID>& ids) {
        if (itemIDs.empty()) return;
        for (const auto& id : ids) itemIDs.erase(id);
    }
    void finish() { itemIDs.clear(); }

    friend bool operator==(const DoneClearPendingRemovalState&, const DoneClearPendingRemovalState&) = default;
    std::size_t hashValue() const { return unorderedHash(itemIDs); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DoneClearPendingRemovalState);

#pragma once

#include <unordered_set>

#include "core/models/Identifiers.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/UnorderedHash.hpp"

namespace dovede {

// The completed tasks hidden while their removal is pending.
struct DoneClearPendingRemovalState {
    std::unordered_set<WorkItemID> itemIDs;

    friend bool operator==(const DoneClearPendingRemovalState&, const DoneClearPendingRemovalState&) = default;
    std::size_t hashValue() const { return unorderedHash(itemIDs); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DoneClearPendingRemovalState);

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/workspace/WorkItem.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// What an undo of the last delete restores, until when it may, and the number of the
// current shared deletion run.
struct CompletedDeletionTracker {
    std::vector<WorkItem> lastUndoableDeletedItems;
    std::optional<Instant> undoDeleteExpiresAt;
    std::int64_t sharedRunID = 0;

    friend bool operator==(const CompletedDeletionTracker&, const CompletedDeletionTracker&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(lastUndoableDeletedItems, undoDeleteExpiresAt, sharedRunID).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CompletedDeletionTracker);

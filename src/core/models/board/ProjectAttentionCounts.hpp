#pragma once

#include <unordered_map>

#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// Per-project attention counts, guarded by a refresh revision so that the answer of an
// older refresh never overwrites a newer one.
struct ProjectAttentionCounts {
    std::unordered_map<ProjectID, int> counts;
    int revision = 0;

    // Starts a refresh; its answer must come back with the returned revision.
    int beginRefresh() { return ++revision; }
    // Takes the counts when they answer the latest refresh; otherwise changes nothing.
    bool apply(std::unordered_map<ProjectID, int> newCounts, int forRevision) {
        if (forRevision != revision) return false;
        counts = std::move(newCounts);
        return true;
    }

    friend bool operator==(const ProjectAttentionCounts&, const ProjectAttentionCounts&) = default;
};

}  // namespace dovede

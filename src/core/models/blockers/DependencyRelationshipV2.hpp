#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "core/models/blockers/RelianceEpisodeID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One dependency of a task on another task, with the reliance episode that the
// relationship opens (in a delta's `added`) or closes (in `removed`). Immutable.
class DependencyRelationshipV2 {
public:
    DependencyRelationshipV2(std::optional<RelianceEpisodeID> episodeID, WorkItemID targetWorkItemID)
        : episodeID_(std::move(episodeID)), targetWorkItemID_(std::move(targetWorkItemID)) {}

    // Absent when no episode is known.
    const std::optional<RelianceEpisodeID>& episodeID() const { return episodeID_; }
    // The task depended on.
    const WorkItemID& targetWorkItemID() const { return targetWorkItemID_; }

    friend bool operator==(const DependencyRelationshipV2&, const DependencyRelationshipV2&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(episodeID_, targetWorkItemID_).finalize(); }

private:
    std::optional<RelianceEpisodeID> episodeID_;
    WorkItemID targetWorkItemID_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DependencyRelationshipV2);

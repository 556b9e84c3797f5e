#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/models/blockers/DependencyRelationshipV2.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One change of one task's dependencies: the relationships that begin and those that end
// with it. Immutable; kept inside a workItemDetailsUpdated event.
class WorkItemDependencyDeltaV2 {
public:
    // A delta of the current layout (schemaVersion 2), with `added` and `removed` each
    // sorted stably by the target's raw text. Nothing is checked or removed: duplicates,
    // a target in both lists and a target equal to the source are all kept.
    WorkItemDependencyDeltaV2(WorkItemID sourceWorkItemID, std::vector<DependencyRelationshipV2> added,
                              std::vector<DependencyRelationshipV2> removed);

    // A delta exactly as stored: any schema version, lists in their stored order.
    static WorkItemDependencyDeltaV2 stored(std::int64_t schemaVersion, WorkItemID sourceWorkItemID,
                                           std::vector<DependencyRelationshipV2> added,
                                           std::vector<DependencyRelationshipV2> removed);

    std::int64_t schemaVersion() const { return schemaVersion_; }
    // The depending task.
    const WorkItemID& sourceWorkItemID() const { return sourceWorkItemID_; }
    const std::vector<DependencyRelationshipV2>& added() const { return added_; }
    const std::vector<DependencyRelationshipV2>& removed() const { return removed_; }

    friend bool operator==(const WorkItemDependencyDeltaV2&, const WorkItemDependencyDeltaV2&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(schemaVersion_, sourceWorkItemID_, added_, removed_).finalize();
    }

private:
    WorkItemDependencyDeltaV2() = default;

    std::int64_t schemaVersion_ = 2;
    WorkItemID sourceWorkItemID_;
    std::vector<DependencyRelationshipV2> added_;
    std::vector<DependencyRelationshipV2> removed_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkItemDependencyDeltaV2);

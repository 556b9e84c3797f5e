#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "core/models/assumptions/AssumptionRowProjection.hpp"
#include "core/models/blockers/BlockerDetailProjection.hpp"
#include "core/models/blockers/BlockerKindOptionProjection.hpp"
#include "core/models/people/PersonReferenceProjection.hpp"
#include "core/models/inspector/RelatedWorkItemProjection.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// The detail of one task: its blocker as the editor reads it, the editor's choices, and
// the people, tasks and assumptions related to it.
struct TaskDetailProjection {
    WorkItemID id;
    std::optional<BlockerDetailProjection> blocker;
    std::vector<BlockerKindOptionProjection> blockerKindOptions;
    std::vector<PersonReferenceProjection> affectedPeople;
    std::vector<PersonReferenceProjection> personCandidates;
    // The tasks this task depends on, as stored: repeats and unknown identifiers kept.
    std::vector<RelatedWorkItemProjection> dependencies;
    std::vector<RelatedWorkItemProjection> downstream;
    // The blocked task this task is linked to unblock.
    std::optional<RelatedWorkItemProjection> unblocks;
    // The tasks linked to unblock this one, by identifier text.
    std::vector<RelatedWorkItemProjection> unblockedBy;
    // Linked assumptions that have not expired, newest first.
    std::vector<AssumptionRowProjection> assumptions;
    static constexpr auto members = std::tuple{
        &TaskDetailProjection::id, &TaskDetailProjection::blocker, &TaskDetailProjection::blockerKindOptions,
        &TaskDetailProjection::affectedPeople, &TaskDetailProjection::personCandidates,
        &TaskDetailProjection::dependencies, &TaskDetailProjection::downstream, &TaskDetailProjection::unblocks,
        &TaskDetailProjection::unblockedBy, &TaskDetailProjection::assumptions};

    friend bool operator==(const TaskDetailProjection&, const TaskDetailProjection&) = default;
};

}  // namespace dovede

#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/board/CardSignal.hpp"
#include "core/models/board/CollectiveTaskCardPresentation.hpp"
#include "core/models/workspace/Provenance.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// The compact view of one task on the board: its texts and status as stored, its signals,
// where the card's facts come from and, on a collective board, who holds the task.
struct WorkItemCardProjection {
    WorkItemID id;
    // The task's own texts, shared with it rather than copied.
    SharedText title;
    SharedText summary;
    WorkStatus status = WorkStatus::backlog;
    SharedText suggestedRecovery;
    // In the fixed order blocker, unblocking, meeting, assumption, stalled people,
    // downstream; absent signals are left out.
    std::vector<CardSignal> signals;
    Provenance provenance;
    // Absent without a collective context, or when the context says nothing of the task.
    std::optional<CollectiveTaskCardPresentation> collective;
    static constexpr auto members = std::tuple{
        &WorkItemCardProjection::id, &WorkItemCardProjection::title, &WorkItemCardProjection::summary,
        &WorkItemCardProjection::status, &WorkItemCardProjection::suggestedRecovery, &WorkItemCardProjection::signals,
        &WorkItemCardProjection::provenance, &WorkItemCardProjection::collective};

    friend bool operator==(const WorkItemCardProjection&, const WorkItemCardProjection&) = default;
};

}  // namespace dovede

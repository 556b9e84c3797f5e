#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/agents/AgentAssumptionProjection.hpp"
#include "core/models/agents/AgentAttentionProjection.hpp"
#include "core/models/agents/AgentBlockerProjection.hpp"
#include "core/models/agents/AgentCoordinationProjection.hpp"
#include "core/models/agents/AgentEvidence.hpp"
#include "core/models/agents/AgentOwnerState.hpp"
#include "core/models/agents/AgentTagProjection.hpp"
#include "core/models/agents/AgentTaskLink.hpp"
#include "core/models/agents/AgentWaitingTarget.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/types/SharedValue.hpp"

namespace dovede {

// One agent task as the agents board shows it. Built whole by `make`, which fixes the
// owner state and the last report; only the links, tags and coordination entries are
// filled in afterwards by the board builder.
struct AgentTaskProjection {
    WorkItemID id;
    // The task's texts and its blocker's reason, shared with the project's records: a board
    // is made again on every selection and copies none of them whole.
    SharedText title;
    SharedText summary;
    WorkLane lane = WorkLane::backlog;
    // The work state as the project holds it, shared rather than copied; a copy of its
    // own only when requests to tasks off the board were left out.
    SharedValue<AgentWorkState> work;
    // The task's last meaningful change as the board sees it; orders the task.
    Instant semanticUpdatedAt;
    bool isBlocked = false;
    // Never the empty string.
    std::optional<SharedText> blockerSummary;
    std::optional<AgentBlockerProjection> blocker;
    std::vector<AgentTaskLink> after;
    std::vector<AgentTaskLink> neededBy;
    std::optional<AgentTaskLink> waitingLink;
    std::vector<AgentTagProjection> tags;
    std::vector<AgentAssumptionProjection> assumptions;
    std::vector<AgentAttentionProjection> attention;
    std::vector<AgentCoordinationProjection> coordination;
    AgentOwnerState ownerState;
    Instant lastReportAt;

    struct Parts {
        WorkItemID id;
        SharedText title;
        SharedText summary;
        WorkLane lane = WorkLane::backlog;
        SharedValue<AgentWorkState> work;
        Instant semanticUpdatedAt;
        bool isBlocked = false;
        std::optional<SharedText> blockerSummary;
        std::vector<AgentAssumptionProjection> assumptions;
        std::vector<AgentAttentionProjection> attention;
        std::vector<AgentCoordinationProjection> coordination;
        // Only handed to the owner-state derivation.
        std::optional<Instant> reportsKnownAt;
        std::optional<AgentBlockerProjection> blocker;
        std::optional<AgentWaitingTarget> waitingOn;
    };
    static AgentTaskProjection make(Parts parts);
    // The owner state `make` derives from the record's own fields, reports known up to
    // `reportsKnownAt` and the task waited on: a kept record is derived again with it
    // when only the instant the reports are known to has moved.
    AgentOwnerState ownerStateFor(const std::optional<Instant>& reportsKnownAt,
                                  const std::optional<AgentWaitingTarget>& waitingOn) const;

    struct AfterLine {
        std::string title;
        std::int64_t more = 0;
        friend bool operator==(const AfterLine&, const AfterLine&) = default;
    };

    bool needsYou() const { return !attention.empty(); }
    // When the task was done: its completion, else its last meaningful change.
    Instant doneTime() const { return work->completedAt.value_or(semanticUpdatedAt); }
    // "After: " and the first open, visible task this one comes after.
    std::optional<AfterLine> afterLine() const;
    std::optional<std::string> taggedCaption() const { return AgentTagProjection::caption(tags); }
    // "2 of 5 phases", for a plan whose checkpoints cover the whole task.
    std::optional<std::string> phaseCountLabel() const;
    bool blockerIsReferent() const {
        return ownerState.isBlocked() && blocker && blocker->referent().has_value();
    }
    bool isPlanning() const;
    // The output kinds of a done task; none in the other lanes.
    std::optional<AgentEvidence> evidence() const;

    friend bool operator==(const AgentTaskProjection&, const AgentTaskProjection&) = default;
};

}  // namespace dovede

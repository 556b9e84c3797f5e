/*
 * Derives the views of a work state from its stored members and writes nothing back. Most views
 * are a choice by precedence between optional members, so the order of the tests decides the
 * answer.
 */
#include "core/models/agents/tasks/AgentWorkState.hpp"

#include <algorithm>

namespace dovede {

AgentCompletion AgentWorkState::completion() const {
    // Tested first, so a completion time wins even when a reopen note is also present.
    if (completedAt) return AgentCompletion{AgentCompletion::Done{*completedAt, completionSummary}};
    if (reopened) return AgentCompletion{AgentCompletion::Reopened{*reopened}};
    return AgentCompletion{AgentCompletion::Open{}};
}

AgentClaim AgentWorkState::claim() const {
    // A malformed unclaimed note counts as no note: the executor keeps the claim, here and in
    // holder.
    if (!unclaimed || unclaimed->isMalformed) return AgentClaim{AgentClaim::Claimed{executor}};
    return AgentClaim{AgentClaim::Unclaimed{unclaimed->kind()}};
}

std::optional<AgentExecutor> AgentWorkState::holder() const {
    if (!unclaimed || unclaimed->isMalformed) return executor;
    return std::nullopt;
}

std::optional<AgentOwnerProgress> AgentWorkState::ownerProgress() const {
    // The completion summary hides the latest progress whether or not completedAt is set.
    if (completionSummary) return AgentOwnerProgress{AgentOwnerProgress::Result{*completionSummary}};
    if (latestProgress) return AgentOwnerProgress{AgentOwnerProgress::Latest{*latestProgress, latestProgressCheckpoint()}};
    return std::nullopt;
}

std::optional<AgentCheckpoint> AgentWorkState::latestProgressCheckpoint() const {
    if (!plan || !latestProgressCheckpointID) return std::nullopt;
    const auto& checkpoints = plan->checkpoints;
    auto it = std::find_if(checkpoints.begin(), checkpoints.end(),
                           [&](const AgentCheckpoint& checkpoint) { return checkpoint.id == *latestProgressCheckpointID; });
    // An id that the present plan does not contain yields no checkpoint.
    if (it == checkpoints.end()) return std::nullopt;
    return *it;
}

AgentWorkState AgentWorkState::retainingRequests(const std::unordered_set<WorkItemID>& taskIDs) const {
    AgentWorkState copy = *this;
    if (copy.requests) {
        std::erase_if(*copy.requests, [&](const AgentCoordinationRequest& request) {
            return !taskIDs.contains(WorkItemID(request.targetTaskID));
        });
    }
    // A list emptied by the filter stays present, distinct from absent requests.
    return copy;
}

}  // namespace dovede

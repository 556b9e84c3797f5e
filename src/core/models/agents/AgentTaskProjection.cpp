/*
 * Turns the parts of a task into one board record and answers the questions that are worked out
 * from it. The owner state is derived once from the record's own fields while it is made, and can
 * be derived again later through the same method. The remaining methods compute their labels on
 * each call and return nothing when the lane, plan or links give them nothing to say.
 */
#include "core/models/agents/AgentTaskProjection.hpp"

#include <algorithm>

namespace dovede {

AgentTaskProjection AgentTaskProjection::make(Parts parts) {
    AgentTaskProjection task;
    task.id = std::move(parts.id);
    task.title = std::move(parts.title);
    task.summary = std::move(parts.summary);
    task.lane = parts.lane;
    task.work = std::move(parts.work);
    task.semanticUpdatedAt = parts.semanticUpdatedAt;
    task.isBlocked = parts.isBlocked;
    // An empty summary is dropped, so ownerStateFor can take presence as "there is a text" and
    // otherwise go on to the assumptions.
    if (parts.blockerSummary && !parts.blockerSummary->empty()) task.blockerSummary = std::move(parts.blockerSummary);
    task.blocker = std::move(parts.blocker);
    task.assumptions = std::move(parts.assumptions);
    task.attention = std::move(parts.attention);
    task.coordination = std::move(parts.coordination);
    task.lastReportAt = AgentOwnerState::lastOwnReport(*task.work);

    // Has to come after the assignments above: it reads lane, work, blocker, summary, assumptions
    // and attention from the task, and the matching parts have been moved from.
    task.ownerState = task.ownerStateFor(parts.reportsKnownAt, parts.waitingOn);
    return task;
}

AgentOwnerState AgentTaskProjection::ownerStateFor(const std::optional<Instant>& reportsKnownAt,
                                                   const std::optional<AgentWaitingTarget>& waitingOn) const {
    // The first source that has a text wins: the blocker's referent, then the blocker summary,
    // then the first blocking assumption in list order. The reason is used only when isBlocked is
    // set.
    std::optional<SharedText> reason;
    if (blocker) reason = blocker->referent();
    if (!reason) reason = blockerSummary;
    if (!reason) {
        for (const auto& assumption : assumptions) {
            if (assumption.isBlocking) {
                reason = assumption.title;
                break;
            }
        }
    }
    const auto blockage =
        isBlocked ? AgentOwnerState::Blockage::blocked(std::move(reason)) : AgentOwnerState::Blockage::clear();
    std::vector<std::string> prompts;
    prompts.reserve(attention.size());
    for (const auto& entry : attention) prompts.push_back(entry.prompt);
    return AgentOwnerState::derive(lane, *work, prompts, blockage, reportsKnownAt, waitingOn);
}

std::optional<AgentTaskProjection::AfterLine> AgentTaskProjection::afterLine() const {
    const AgentTaskLink* first = nullptr;
    std::int64_t count = 0;
    for (const auto& link : after) {
        if (!link.isVisible() || link.isDone) continue;
        if (first == nullptr) first = &link;
        ++count;
    }
    if (first == nullptr) return std::nullopt;
    // Counts the tasks beyond the named one. With open A, done B, hidden C and open D, count is 2
    // and the line is "After: A" with more = 1.
    return AfterLine{"After: " + *first->title, count - 1};
}

std::optional<std::string> AgentTaskProjection::phaseCountLabel() const {
    if (!work->plan || work->plan->checkpoints.empty() || work->plan->coverage != AgentCheckpointCoverage::complete) {
        return std::nullopt;
    }
    const auto& checkpoints = work->plan->checkpoints;
    const auto completed = std::count_if(checkpoints.begin(), checkpoints.end(), [](const AgentCheckpoint& c) {
        return c.status == AgentCheckpointStatus::completed;
    });
    const auto total = static_cast<std::ptrdiff_t>(checkpoints.size());
    // In the done lane a full count adds nothing: 3 of 3 gives no label, while 2 of 3 still reads
    // "2 of 3 phases".
    if (lane == WorkLane::done && completed == total) return std::nullopt;
    return std::to_string(completed) + " of " + std::to_string(total) + (total == 1 ? " phase" : " phases");
}

bool AgentTaskProjection::isPlanning() const {
    if (lane == WorkLane::done || !work->activity) return false;
    return AgentOwnerState::activityState(*work->activity).getIf<AgentOwnerState::Planning>() != nullptr;
}

std::optional<AgentEvidence> AgentTaskProjection::evidence() const {
    if (lane != WorkLane::done) return std::nullopt;
    return AgentEvidence::of(work->outputs);
}

}  // namespace dovede

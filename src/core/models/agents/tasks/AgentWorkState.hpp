#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/models/agents/tasks/AgentClaim.hpp"
#include "core/models/agents/reports/AgentCompletion.hpp"
#include "core/models/agents/reports/AgentCoordinationRequest.hpp"
#include "core/models/agents/reports/AgentExecution.hpp"
#include "core/models/agents/reports/AgentExecutor.hpp"
#include "core/models/agents/reports/AgentHandoff.hpp"
#include "core/models/agents/reports/AgentOutput.hpp"
#include "core/models/agents/tasks/AgentOwnerProgress.hpp"
#include "core/models/agents/reports/AgentPlan.hpp"
#include "core/models/agents/tasks/AgentReopened.hpp"
#include "core/models/agents/reports/AgentSession.hpp"
#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/models/agents/reports/AgentUnclaimed.hpp"
#include "core/models/agents/reports/AgentWaitingOn.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// Everything outside agents have reported about one work item. It comes into being and
// changes only through `applying` (the fold of the task's agent changes); `validated`
// tests its consistency. A plain value: copies share nothing.
struct AgentWorkState {
    // The session that last reported while an attempt ran; cleared when the next starts.
    std::optional<AgentSession> session;
    // Absent until the first request change; then identifiers unique, sorted by `id`.
    std::optional<std::vector<AgentCoordinationRequest>> requests;
    AgentExecutor executor;
    AgentExecution execution;
    std::optional<AgentUnclaimed> unclaimed;
    // Every attempt id ever started, in start order.
    std::vector<std::string> usedAttemptIDs;
    std::optional<std::string> activity;
    std::optional<std::int64_t> reportWithinMinutes;
    std::optional<AgentWaitingOn> waitingOn;
    std::optional<AgentPlan> plan;
    std::optional<std::string> latestProgress;
    std::optional<std::string> latestProgressCheckpointID;
    std::vector<AgentOutput> outputs;
    std::optional<AgentHandoff> handoff;
    std::optional<std::string> completionSummary;
    // The last applied change that altered more than the stamps and the revision.
    Instant semanticUpdatedAt;
    // The last applied report.
    Instant lastReportedAt;
    std::optional<Instant> completedAt;
    std::optional<AgentReopened> reopened;
    // The revision of the last applied change, as the fold's caller gave it.
    std::string revision;
    static constexpr auto members = std::tuple{
        &AgentWorkState::session, &AgentWorkState::requests, &AgentWorkState::executor, &AgentWorkState::execution,
        &AgentWorkState::unclaimed, &AgentWorkState::usedAttemptIDs, &AgentWorkState::activity,
        &AgentWorkState::reportWithinMinutes, &AgentWorkState::waitingOn, &AgentWorkState::plan,
        &AgentWorkState::latestProgress, &AgentWorkState::latestProgressCheckpointID, &AgentWorkState::outputs,
        &AgentWorkState::handoff, &AgentWorkState::completionSummary, &AgentWorkState::semanticUpdatedAt,
        &AgentWorkState::lastReportedAt, &AgentWorkState::completedAt, &AgentWorkState::reopened,
        &AgentWorkState::revision};

    struct MinuteRange {
        std::int64_t lower;
        std::int64_t upper;
        constexpr bool contains(std::int64_t minutes) const { return lower <= minutes && minutes <= upper; }
    };
    // The interval within which a running attempt may promise its next report.
    static constexpr MinuteRange reportWithinMinutesRange{15, 1440};
    // The activity of an attempt that waits on something (see `waitingOn`).
    static constexpr std::string_view waitingActivity = "waiting";

    // Derived views, computed on every access.
    AgentCompletion completion() const;
    AgentClaim claim() const;
    std::optional<AgentExecutor> holder() const;
    std::optional<AgentOwnerProgress> ownerProgress() const;
    std::optional<AgentCheckpoint> latestProgressCheckpoint() const;
    // A copy keeping only the requests that point at one of the tasks; absent requests
    // stay absent.
    AgentWorkState retainingRequests(const std::unordered_set<WorkItemID>& taskIDs) const;

    // The fold: the task's next record after `change`, reported at `at`, or the first
    // rule it breaks. `current` is the task's record, none before enrolment; it is never
    // altered, and a refused change has no effect.
    static std::expected<AgentWorkState, AgentTaskValidationError> applying(const AgentTaskChange& change,
                                                                            const std::optional<AgentWorkState>& current,
                                                                            Instant at, std::string_view revision);

    // Nothing when the record satisfies every rule, else the first failure. Never repairs.
    AgentTaskValidation validated() const;

    friend bool operator==(const AgentWorkState&, const AgentWorkState&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentWorkState);

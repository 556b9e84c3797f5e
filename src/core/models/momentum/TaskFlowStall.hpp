#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// A blocker of this kind holds the task.
struct TaskFlowStallBlockerCause {
    BlockerKind kind = BlockerKind::dependency;
    friend bool operator==(const TaskFlowStallBlockerCause&, const TaskFlowStallBlockerCause&) = default;
    std::size_t hashValue() const { return std::hash<int>{}(static_cast<int>(kind)); }
};

// A waiting status holds the task without a blocker.
struct TaskFlowStallStatusCause {
    WorkStatus status = WorkStatus::waiting;
    friend bool operator==(const TaskFlowStallStatusCause&, const TaskFlowStallStatusCause&) = default;
    std::size_t hashValue() const { return std::hash<WorkStatus>{}(status); }
};

// Why and since when a task is stuck. Names and titles in it come from the project and
// are shown as plain text.
struct TaskFlowStall {
    using BlockerCause = TaskFlowStallBlockerCause;
    using StatusCause = TaskFlowStallStatusCause;
    using Cause = std::variant<BlockerCause, StatusCause>;

    // The lower limits of the long and critical wait bands; classification itself always
    // goes through the band table.
    static constexpr int longWaitThresholdDays = 3;
    static constexpr int criticalWaitThresholdDays = 7;

    Cause cause;
    std::optional<PersonID> ownerID;
    std::optional<std::string> ownerName;
    bool ownedByViewer = false;
    std::optional<std::int64_t> waitingDays;
    std::optional<Instant> stalledOn;
    bool stalledBeforeWindow = false;
    std::optional<std::string> releasingMeetingTitle;
    std::string annotation;
    std::optional<std::string> releaseNote;

    static constexpr auto members = std::tuple{
        &TaskFlowStall::cause,         &TaskFlowStall::ownerID,    &TaskFlowStall::ownerName,
        &TaskFlowStall::ownedByViewer, &TaskFlowStall::waitingDays, &TaskFlowStall::stalledOn,
        &TaskFlowStall::stalledBeforeWindow, &TaskFlowStall::releasingMeetingTitle, &TaskFlowStall::annotation,
        &TaskFlowStall::releaseNote};

    // From 3 waiting days on (the long and critical bands); never without a count.
    bool isLongWait() const;
    // How the headline names this stall ("your review", "a review by Ana", …).
    std::string headlinePhrase() const;

    friend bool operator==(const TaskFlowStall&, const TaskFlowStall&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TaskFlowStallBlockerCause);
DOVEDE_STD_HASH(dovede::TaskFlowStallStatusCause);
DOVEDE_STD_HASH(dovede::TaskFlowStall);

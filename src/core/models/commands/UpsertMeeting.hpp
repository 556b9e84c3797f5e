/*
 * Carries a meeting to create or update, with its time, its effect and its related work items.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/MeetingID.hpp"
#include "core/models/blockers/MeetingMomentumEffect.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::commands {

struct UpsertMeeting {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::upsertMeeting;

    WorkspaceCommandID commandID;
    // The one optional field; empty when the command names no existing meeting.
    std::optional<MeetingID> meetingID;
    std::string title;
    MeetingMomentumEffect effect;
    std::vector<WorkItemID> relatedItemIDs;
    Instant startsAt;
    // A signed count of minutes, so the type admits zero and negatives; CommandValidationError has
    // a case for an invalid duration. It has no default initializer, so set it when building the
    // command.
    std::int64_t durationMinutes;
    std::string summary;

    friend bool operator==(const UpsertMeeting&, const UpsertMeeting&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpsertMeeting);

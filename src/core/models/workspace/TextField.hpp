#pragma once

#include <cstdint>

namespace dovede {

// Each free text a teammate writes into a project, by what it is. The bound each one keeps
// is in TextFieldLimits.
enum class TextField : std::uint8_t {
    taskTitle,
    taskSummary,
    suggestedRecovery,
    // A blocker's reason as the teammate wrote it: a reason composed from whom it waits on
    // counts without the kind's own opening words ("Review needed from ").
    blockerReason,
    blockerWho,
    blockerWhat,
    assumptionTitle,
    assumptionDescription,
    comment,
    challengeReason,
    // The note of an escalation, a resolution or an expiry.
    assumptionNote,
    meetingTitle,
    meetingSummary,
};

}  // namespace dovede

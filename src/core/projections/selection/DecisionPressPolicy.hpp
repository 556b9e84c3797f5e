#pragma once

#include <optional>

#include "core/support/time/Instant.hpp"

// When a press on a decision control counts. A list of rows with decision controls beside
// them moves when a row leaves it (a teammate decided it, say): the next row's control then
// takes the place under a pointer that rested on the one that left, and a click already on
// its way, or made before the person read what changed, would decide something never read.
// Such a press is not taken for a moment after the change.
namespace dovede::DecisionPressPolicy {

// Long enough to see the row change and let a double click's second press go by; short
// enough that a press made after reading is taken.
inline constexpr double settleSeconds = 1.0;

// Whether a press at `now` counts, the controls having taken the place of others at
// `movedAt` (none while nothing moved them).
inline bool takesPress(const std::optional<Instant>& movedAt, Instant now) {
    return !movedAt || now.secondsSince(*movedAt) >= settleSeconds || now.secondsSince(*movedAt) < 0;
}

}  // namespace dovede::DecisionPressPolicy

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"

namespace dovede {

// Why a draft of time away cannot be saved, with the one sentence the form shows.
struct AvailabilityDraftProblem {
    enum class Kind : std::uint8_t { chooseReason, contradiction, backNotAfterAway, tooLong, backNotAfterToday, overlaps };

    Kind kind = Kind::chooseReason;
    // The declaration the draft collides with, for `overlaps` only.
    std::optional<PersonAvailabilityDeclaration> overlapping;

    std::string message() const;

    friend bool operator==(const AvailabilityDraftProblem&, const AvailabilityDraftProblem&) = default;
};

}  // namespace dovede

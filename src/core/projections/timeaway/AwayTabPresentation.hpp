#pragma once

#include <optional>
#include <string>

#include "core/models/connections/AvailabilityLoadState.hpp"

// What the Away tab shows of the store's time-away state.
namespace dovede::AwayTabPresentation {

struct StatusLine {
    std::string message;
    bool isWarning = false;
    friend bool operator==(const StatusLine&, const StatusLine&) = default;
};

// The status strip's sentence, first match wins: a failed load (a warning, also while
// saving), saving, unavailable, nothing loaded, loading; none once loaded.
std::optional<StatusLine> statusLine(const AvailabilityLoadState& loadState, bool isSaving);

}  // namespace dovede::AwayTabPresentation

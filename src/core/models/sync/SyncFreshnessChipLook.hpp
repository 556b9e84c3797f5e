#pragma once

#include <optional>
#include <string>

#include "core/models/shell/ThemeColor.hpp"

namespace dovede {

// What the freshness chip shows: its label, the symbol before it (or a small spinner
// while syncing), the tone its text, symbol and wash take, and the one accessible name of
// the whole chip.
struct SyncFreshnessChipLook {
    std::string label;
    std::optional<std::string> symbol;
    bool showsSpinner = false;
    ThemeColor tone;
    std::string accessibleName;

    friend bool operator==(const SyncFreshnessChipLook&, const SyncFreshnessChipLook&) = default;
};

}  // namespace dovede

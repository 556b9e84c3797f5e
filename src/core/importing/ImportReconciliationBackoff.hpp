#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// How long to wait before each look-up of an import whose outcome is unknown.
namespace dovede::ImportReconciliationBackoff {

inline constexpr std::array<std::int64_t, 6> delays{1, 2, 4, 8, 15, 30};

// Whole seconds before the attempt: 1 for the first (or less), then 2, 4, 8, 15, and 30
// from the sixth on.
constexpr std::int64_t seconds(std::int64_t afterAttempt) {
    const std::int64_t last = static_cast<std::int64_t>(delays.size()) - 1;
    const std::int64_t index = afterAttempt <= 0 ? 0 : std::min(afterAttempt - 1, last);
    return delays[static_cast<std::size_t>(index)];
}

}  // namespace dovede::ImportReconciliationBackoff

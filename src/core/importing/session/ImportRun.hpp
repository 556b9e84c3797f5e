#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/importing/session/ImportDestinationRun.hpp"

namespace dovede {

// A confirmed plan being committed, one destination per intent in plan order.
struct ImportRun {
    std::vector<ImportDestinationRun> destinations;

    // The position of the first destination at that index whose state carries that attempt.
    std::optional<std::size_t> matching(std::int64_t destinationIndex, const ImportAttemptID& attemptID) const {
        for (std::size_t i = 0; i < destinations.size(); ++i) {
            if (destinations[i].index != destinationIndex) continue;
            if (destinations[i].state.attemptID() == attemptID) return i;
        }
        return std::nullopt;
    }

    friend bool operator==(const ImportRun&, const ImportRun&) = default;
};

}  // namespace dovede

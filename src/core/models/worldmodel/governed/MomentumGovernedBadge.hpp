#pragma once

#include <cstdint>
#include <string>

namespace dovede {

// A count badge on a momentum tab (never 0) with its help line.
struct MomentumGovernedBadge {
    std::int64_t count = 0;
    std::string detail;

    friend bool operator==(const MomentumGovernedBadge&, const MomentumGovernedBadge&) = default;
};

}  // namespace dovede

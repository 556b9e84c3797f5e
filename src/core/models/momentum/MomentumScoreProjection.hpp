#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The share of a project's active tasks that is free to move.
struct MomentumScoreProjection {
    // 0 to 100; 100 when nothing is active.
    int percentage = 100;
    std::int64_t blockedTaskCount = 0;
    std::int64_t activeTaskCount = 0;

    static constexpr auto members = std::tuple{&MomentumScoreProjection::percentage,
                                               &MomentumScoreProjection::blockedTaskCount,
                                               &MomentumScoreProjection::activeTaskCount};

    // Active minus blocked, never below 0.
    std::int64_t unblockedTaskCount() const {
        return activeTaskCount - blockedTaskCount < 0 ? 0 : activeTaskCount - blockedTaskCount;
    }
    // "80% active · 4 of 5 tasks" (no singular form).
    std::string chipSummary() const;

    friend bool operator==(const MomentumScoreProjection&, const MomentumScoreProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumScoreProjection);

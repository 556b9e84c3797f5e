/*
 * Holds one day's score with its blocked and active task counts as a plain value that can be
 * compared and hashed.
 */
#pragma once

#include <cstdint>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The score of one day bucket's replayed state; `id` equals `date` and keys the points.
struct MomentumTrendPoint {
    Instant id;
    Instant date;
    int scorePercentage = 100;
    std::int64_t blockedTaskCount = 0;
    std::int64_t activeTaskCount = 0;

    // The hash reads the fields through this tuple while the defaulted equality compares them
    // directly, so a new field must be added here as well or the hash ignores it.
    static constexpr auto members = std::tuple{&MomentumTrendPoint::id, &MomentumTrendPoint::date,
                                               &MomentumTrendPoint::scorePercentage,
                                               &MomentumTrendPoint::blockedTaskCount,
                                               &MomentumTrendPoint::activeTaskCount};
    friend bool operator==(const MomentumTrendPoint&, const MomentumTrendPoint&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumTrendPoint);

#pragma once

#include <cstdint>
#include <optional>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Counts of assumption events and current states over a set of assumptions.
struct AssumptionMetricsProjection {
    std::int64_t created = 0;
    // Every challenge counts, of any type.
    std::int64_t challenged = 0;
    std::int64_t escalated = 0;
    std::int64_t resolved = 0;
    std::int64_t expired = 0;
    // Assumptions still operating.
    std::int64_t survivedUnchanged = 0;
    // Assumptions escalated from a coordination challenge.
    std::int64_t coordinationEscalations = 0;
    // Mean whole hours from creation to first challenge, over the assumptions that have
    // both in the history.
    std::optional<std::int64_t> averageChallengeLatencyHours;

    static AssumptionMetricsProjection zero() { return AssumptionMetricsProjection{}; }

    friend bool operator==(const AssumptionMetricsProjection&, const AssumptionMetricsProjection&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(created, challenged, escalated, resolved, expired, survivedUnchanged, coordinationEscalations,
                        averageChallengeLatencyHours)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AssumptionMetricsProjection);

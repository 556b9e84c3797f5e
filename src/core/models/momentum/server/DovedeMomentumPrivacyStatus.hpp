/*
 * Holds the outcome of serving one view as plain values, compared and hashed over the same five
 * fields.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// How one momentum view was served or withheld.
struct DovedeMomentumPrivacyStatus {
    std::int64_t statusCode = 0;
    std::int64_t requestedCount = 0;
    std::int64_t suppressedCount = 0;
    // A value of its own: nothing here derives it from suppressedCount.
    bool suppressed = false;
    std::vector<std::string> reasons;

    // Hashing walks this tuple and the JSON key table follows its order, so a new field needs an
    // entry here and a key at the same position there.
    static constexpr auto members = std::tuple{
        &DovedeMomentumPrivacyStatus::statusCode, &DovedeMomentumPrivacyStatus::requestedCount,
        &DovedeMomentumPrivacyStatus::suppressedCount, &DovedeMomentumPrivacyStatus::suppressed,
        &DovedeMomentumPrivacyStatus::reasons
    };

    friend bool operator==(const DovedeMomentumPrivacyStatus&, const DovedeMomentumPrivacyStatus&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DovedeMomentumPrivacyStatus);

/*
 * Carries two task counts as one comparable, hashable value, both zero until set.
 */
#pragma once

#include <cstdint>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The counts of the two blocker tabs.
struct MomentumWireBadges {
    std::int64_t tasksBlockingYou = 0;
    std::int64_t tasksYoureBlocking = 0;

    // The JSON field names are paired with this tuple by position; swapping the two entries would
    // still compile and exchange the counts in the document.
    static constexpr auto members = std::tuple{&MomentumWireBadges::tasksBlockingYou,
                                               &MomentumWireBadges::tasksYoureBlocking};
    friend bool operator==(const MomentumWireBadges&, const MomentumWireBadges&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumWireBadges);

#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A task tab's badge in the governed momentum wire form.
struct MomentumGovernedWireBadge {
    std::int64_t count = 0;
    std::string detail;

    static constexpr auto members = std::tuple{&MomentumGovernedWireBadge::count, &MomentumGovernedWireBadge::detail};
    friend bool operator==(const MomentumGovernedWireBadge&, const MomentumGovernedWireBadge&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedWireBadge);

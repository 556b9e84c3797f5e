#pragma once

#include <tuple>

#include "core/models/momentum/TaskFlowDayState.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One day of a flow row in the Vizaduze wire document.
struct MomentumWireDayCell {
    Instant date;
    TaskFlowDayState state = TaskFlowDayState::notStarted;

    static constexpr auto members = std::tuple{&MomentumWireDayCell::date, &MomentumWireDayCell::state};
    friend bool operator==(const MomentumWireDayCell&, const MomentumWireDayCell&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumWireDayCell);

#pragma once

#include "core/models/board/BoardPoint.hpp"

namespace dovede {

// One diagonal stripe of a teammate's card, from its lower end to its upper end.
struct CardStripe {
    BoardPoint from;
    BoardPoint to;

    friend constexpr bool operator==(const CardStripe&, const CardStripe&) = default;
};

}  // namespace dovede

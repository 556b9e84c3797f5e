#pragma once

#include "core/models/board/BoardPoint.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One confetti burst of the done-clear celebration, centred at `origin` on the board.
struct DoneClearParticleBurst {
    UUID id;
    BoardPoint origin;
    // The number of confetti pieces.
    int intensity = 0;

    friend bool operator==(const DoneClearParticleBurst&, const DoneClearParticleBurst&) = default;
};

}  // namespace dovede

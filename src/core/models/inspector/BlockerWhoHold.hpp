#pragma once

#include <cstdint>

namespace dovede {

// Why the blocker's Who as shown is not stored, if it is not: it names no one member of the
// shared project (`refused`); it was kept refused and a member has taken that name since,
// so it waits for the person to choose her (`offered`); or it names who the blocker waits
// on while What is still blank, so it waits for What (`awaitingWhat`).
enum class BlockerWhoHold : std::uint8_t { none, refused, offered, awaitingWhat };

}  // namespace dovede

/*
 * Names the two swipe directions and lists them for iteration.
 */
#pragma once

#include <array>
#include <cstdint>

namespace dovede {

enum class BoardSwipeDirection : std::uint8_t { left, right };

// A direction added to the enum must be added here by hand.
inline constexpr std::array allBoardSwipeDirections{BoardSwipeDirection::left, BoardSwipeDirection::right};

}  // namespace dovede

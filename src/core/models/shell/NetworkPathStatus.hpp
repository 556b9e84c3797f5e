#pragma once

#include <cstdint>

namespace dovede {

// What the machine's network reports about its current path. Only a usable path counts
// as online; one that must first be set up does not.
enum class NetworkPathStatus : std::uint8_t {
    satisfied,
    unsatisfied,
    requiresConnection,
};

}  // namespace dovede

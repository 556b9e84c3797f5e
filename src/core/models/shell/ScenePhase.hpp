#pragma once

#include <cstdint>

namespace dovede {

// Where the window stands for the desktop: in front and taking input, shown but not in
// front, or hidden (minimised, or the session locked).
enum class ScenePhase : std::uint8_t {
    active,
    inactive,
    background,
};

}  // namespace dovede

#pragma once

#include <cstdint>

namespace dovede {

// The menus of the menu bar, in their order on the bar.
enum class MenuBarMenu : std::uint8_t {
    edit,
    view,
    project,
    help,
};

}  // namespace dovede

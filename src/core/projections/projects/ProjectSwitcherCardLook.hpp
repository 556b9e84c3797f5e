#pragma once

#include "core/models/shell/ThemeColor.hpp"

namespace dovede {

// How a project switcher card (or the new-project tile) is drawn in one state: its fill,
// its outline with the outline's width, and its shadow (drawn downwards).
struct ProjectSwitcherCardLook {
    ThemeColor fill;
    ThemeColor stroke;
    double lineWidth = 1;
    double shadowOpacity = 0;
    double shadowRadius = 0;
    double shadowOffsetY = 0;

    friend constexpr bool operator==(const ProjectSwitcherCardLook&, const ProjectSwitcherCardLook&) = default;
};

}  // namespace dovede

#pragma once

#include "core/models/shell/ThemeColor.hpp"

namespace dovede {

// How a task card is drawn in one of its six states (idle, hovered, selected, each plain
// or held by a teammate): its fill, whether stripes lie over it, its border and its shadow.
struct CardLook {
    ThemeColor fill;
    bool striped = false;
    ThemeColor border;
    double shadowOpacity = 0;
    double shadowRadius = 0;
    double shadowOffsetY = 0;

    friend constexpr bool operator==(const CardLook&, const CardLook&) = default;
};

}  // namespace dovede

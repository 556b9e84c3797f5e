#pragma once

#include "core/models/shell/ThemeColor.hpp"

class QPainter;
class QRectF;

namespace dovede::app::SwitcherTileLook {

// The switcher's cards and its new-project tile are one row: they hover, round and space
// alike.
inline constexpr double hoverSeconds = 0.12;
inline constexpr double radius = 16;
inline constexpr int spacing = 10;

inline double mix(double from, double to, double amount) { return from + (to - from) * amount; }

inline ThemeColor mix(const ThemeColor& from, const ThemeColor& to, double amount) {
    return {mix(from.red, to.red, amount), mix(from.green, to.green, amount), mix(from.blue, to.blue, amount),
            mix(from.opacity, to.opacity, amount)};
}

// The ring that shows which card or tile holds the keyboard, drawn inside `bounds`.
void paintKeyboardRing(QPainter& painter, const QRectF& bounds, double cornerRadius);

}  // namespace dovede::app::SwitcherTileLook

/*
 * Turns the core's colour tokens into Qt colours and design sizes into fonts. Every colour here
 * passes through the single-token `color`, so the channel conversion lives in one place.
 */
#include "app/kit/Theme.hpp"

#include <QApplication>

#include "core/projections/board/SignalToneColors.hpp"

namespace dovede::app::Theme {

QColor color(const ThemeColor& token) {
    return QColor::fromRgbF(static_cast<float>(token.red), static_cast<float>(token.green),
                            static_cast<float>(token.blue), static_cast<float>(token.opacity));
}

QColor color(const ThemeColor& token, double furtherOpacity) { return color(token.withOpacity(furtherOpacity)); }

QColor foreground(SignalTone tone) { return color(dovede::foreground(tone)); }
QColor wash(SignalTone tone) { return color(dovede::wash(tone)); }

QColor shadow(double opacity) { return color(ThemeColor{0.58, 0.64, 0.72, opacity}); }
QColor whiteStroke(double opacity) { return color(ThemeColor{1, 1, 1, opacity}); }
QColor fieldBorder() { return color(DovedeColor::inkFaint, 0.34); }

// Starts from a copy of the application font, so family and other attributes follow it. For
// example, 13 design points become 13 * 72 / 96 = 9.75 Qt points.
QFont font(double points, QFont::Weight weight) {
    QFont font = QApplication::font();
    // Design points are device-independent pixels; Qt's point sizes assume 72 of them per
    // inch on a 96 dpi logical screen.
    font.setPointSizeF(points * 72.0 / 96.0);
    font.setWeight(weight);
    return font;
}

}  // namespace dovede::app::Theme

#pragma once

#include <QColor>
#include <QFont>

#include "core/models/shell/DovedeColor.hpp"
#include "core/models/shell/DovedeMetric.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/models/shell/ThemeColor.hpp"

namespace dovede::app {

// The one place widgets take their look from: the core's colour and layout tokens as Qt
// values, the system font at the kit's sizes, and the few drawing constants of the
// chrome. Sizes are in points of the original design, which are Qt's device-independent
// pixels here.
namespace Theme {

QColor color(const ThemeColor& token);
// A token at a further opacity (e.g. the field border: `inkFaint` at 0.34).
QColor color(const ThemeColor& token, double furtherOpacity);

inline QColor ink() { return color(DovedeColor::ink); }
inline QColor inkSoft() { return color(DovedeColor::inkSoft); }
inline QColor inkMeta() { return color(DovedeColor::inkMeta); }
inline QColor inkFaint() { return color(DovedeColor::inkFaint); }
inline QColor accent() { return color(DovedeColor::accent); }
inline QColor accentWash() { return color(DovedeColor::accentWash); }
inline QColor canvas() { return color(DovedeColor::canvas); }
inline QColor field() { return color(DovedeColor::field); }
inline QColor card() { return color(DovedeColor::card); }
inline QColor cardHover() { return color(DovedeColor::cardHover); }
inline QColor inset() { return color(DovedeColor::inset); }
inline QColor quiet() { return color(DovedeColor::quiet); }
// The ring of the control that holds the keys, whole in its colour so it stands out at
// least 3:1 from what it is drawn over: the accent on the light surfaces, the inset's light
// on the tour's dark cards.
inline QColor focusRing() { return color(DovedeColor::accent); }
inline QColor focusRingOnDark() { return color(DovedeColor::inset); }

QColor foreground(SignalTone tone);
QColor wash(SignalTone tone);

// The shadow colour of cards and insets, sRGB (0.58, 0.64, 0.72), at `opacity`.
QColor shadow(double opacity);
// White at `opacity`, the outline of cards, insets and subsections.
QColor whiteStroke(double opacity);
// The border of fields and the text editor: `inkFaint` at 0.34.
QColor fieldBorder();

inline constexpr double fieldRadius = 12;
inline constexpr double subsectionRadius = 16;
inline constexpr double emptyStateIconRadius = 14;

// The system font at `points`, with `weight`.
QFont font(double points, QFont::Weight weight = QFont::Normal);

}  // namespace Theme
}  // namespace dovede::app

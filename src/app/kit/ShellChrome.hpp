#pragma once

#include <QColor>
#include <QMarginsF>
#include <QRectF>

class QPainter;

namespace dovede::app {

// The painted chrome of cards, inset panels and fields. Shadows are blurred once per
// size and cached as pixmaps, so a board of cards costs a blit per card, not a blur.
namespace ShellChrome {

// How far a card's or an inset's shadow reaches past its rectangle; widgets keep this
// much room around the chrome so the shadow is not cut.
QMarginsF cardShadowMargins();
QMarginsF insetShadowMargins();

// A card in `rect`: fill `card` or `cardHover`, radius 26, white outline at 0.18; shadow
// at 0.05, blur 2, 1 down, or while hovered at 0.10, blur 16, 8 down.
void paintCard(QPainter& painter, const QRectF& rect, bool hover);
// An inset panel: fill `inset`, radius 20, white outline at 0.24, shadow 0.03 blur 2 1 down.
void paintInset(QPainter& painter, const QRectF& rect);
// A field: fill `field`, radius 12, `inkFaint` at 0.34 outline.
void paintField(QPainter& painter, const QRectF& rect);
// A subsection's box: `inset` at a further 0.72, radius 16, white outline at 0.3. Only the
// part of a tall box near `exposed` is drawn: the same pixels there, without filling a box
// many screens tall for every repaint.
void paintSubsectionBox(QPainter& painter, const QRectF& rect, const QRectF& exposed);

// The keyboard focus mark of a control: an accent outline just inside `rect`.
void paintFocusRing(QPainter& painter, const QRectF& rect, double radius);

// The blurred shadow of a rounded rectangle, drawn under `rect`.
void paintShadow(QPainter& painter, const QRectF& rect, double radius, double opacity, double blur, double offsetY);
// The same in `color` (its alpha the shadow's opacity), for chrome over other colours
// than the window's.
void paintShadow(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double blur, double offsetY);

}  // namespace ShellChrome
}  // namespace dovede::app

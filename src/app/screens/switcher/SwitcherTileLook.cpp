/*
 * Strokes a rounded outline that lies wholly within the bounds it is given, in the colour and
 * width the switcher's presentation sets.
 */
#include "app/screens/switcher/SwitcherTileLook.hpp"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.hpp"
#include "core/projections/projects/ProjectSwitcherPresentation.hpp"

namespace dovede::app::SwitcherTileLook {

void paintKeyboardRing(QPainter& painter, const QRectF& bounds, double cornerRadius) {
    namespace P = ProjectSwitcherPresentation;
    // A stroke is centred on its path, so half the width goes inward: at width 2, radius 16
    // becomes 15.
    const double inset = P::keyboardRingWidth / 2;
    QPainterPath ring;
    ring.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
    painter.setPen(QPen(Theme::color(P::keyboardRingColor()), P::keyboardRingWidth));
    painter.drawPath(ring);
}

}  // namespace dovede::app::SwitcherTileLook

/*
 * Takes a lane's colours from Theme and paints its fill and its border in separate calls, so the
 * caller can draw content between them.
 */
#include "app/kit/BoardLanePanel.hpp"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.hpp"

namespace dovede::app::BoardLanePanel {

namespace {
constexpr double radius = 24;
}

QColor fill() { return Theme::color(DovedeColor::quiet, 0.62); }

QColor ink() { return Theme::color(DovedeColor::ink, 0.88); }

void paintBackground(QPainter& painter, const QRectF& rect) {
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, fill());
}

void paintBorder(QPainter& painter, const QRectF& rect) {
    painter.setPen(QPen(Theme::whiteStroke(0.16), 1));
    painter.setBrush(Qt::NoBrush);
    // The 0.5 inset keeps the 1 wide pen inside rect: a width of 200 is stroked from 0.5 to 199.5.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace dovede::app::BoardLanePanel

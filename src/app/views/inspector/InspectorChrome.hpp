#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace dovede::app::InspectorChrome {

// A filled rounded rectangle, optionally outlined by a one-point stroke inside its edge.
// A radius of half the height makes a capsule.
void paintRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                  const QColor& stroke = QColor());

}  // namespace dovede::app::InspectorChrome

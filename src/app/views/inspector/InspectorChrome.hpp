#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QScrollArea;
class QWidget;

namespace dovede::app::InspectorChrome {

// A filled rounded rectangle, optionally outlined by a one-point stroke inside its edge.
// A radius of half the height makes a capsule.
void paintRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                  const QColor& stroke = QColor());

// A vertical scroll area over `body`, with `trailingMargin` points kept free beside the
// body, on the background of whatever holds it.
QScrollArea* verticalScroll(QWidget* body, int trailingMargin, QWidget* parent);

}  // namespace dovede::app::InspectorChrome

#pragma once

#include <QColor>

class QPainter;
class QRectF;

namespace dovede::app {

// The shared look of a board lane: a soft fill, corners of radius 24 and a thin light
// border drawn over the content's edge.
namespace BoardLanePanel {

// `quiet` at 0.62.
QColor fill();
// `ink` at 0.88: the text colour of lane titles, counts and create buttons.
QColor ink();
void paintBackground(QPainter& painter, const QRectF& rect);
void paintBorder(QPainter& painter, const QRectF& rect);

}  // namespace BoardLanePanel
}  // namespace dovede::app

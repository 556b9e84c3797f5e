/*
 * Paints a fixed-size, unmoving open ring.
 */
#include "app/screens/tasks/inspector/ProgressMark.hpp"

#include <QPainter>

#include "app/kit/Theme.hpp"

namespace dovede::app {

ProgressMark::ProgressMark(QWidget* parent) : QWidget(parent) {
    setObjectName("progressMark");
    setAccessibleName("In progress");
    setFixedSize(14, 14);
}

void ProgressMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(Theme::inkFaint(), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, and a negative span runs clockwise: from
    // twelve o'clock through 270 degrees to nine, leaving the upper left quarter open.
    painter.drawArc(ring, 90 * 16, -270 * 16);
}

}  // namespace dovede::app

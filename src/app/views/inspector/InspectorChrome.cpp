#include "app/views/inspector/InspectorChrome.hpp"

#include <QPainter>
#include <QPainterPath>

namespace dovede::app::InspectorChrome {

void paintRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& stroke) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
    if (stroke.isValid()) {
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath outline;
        outline.addRoundedRect(inner, std::max(0.0, radius - 0.5), std::max(0.0, radius - 0.5));
        painter.setPen(QPen(stroke, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }
    painter.restore();
}

}  // namespace dovede::app::InspectorChrome

#include "app/views/inspector/InspectorChrome.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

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

QScrollArea* verticalScroll(QWidget* body, int trailingMargin, QWidget* parent) {
    auto* holder = new QWidget;
    // Never squeezed below its natural height: a short window scrolls instead.
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, trailingMargin, 0);
    layout->addWidget(body);
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName("taskInspectorScroll");
    scroll->setWidget(holder);
    // Set after `setWidget`, which turns the fill on: the body stands on its container's
    // background, the canvas of the sheet or the column's quiet fill.
    holder->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

}  // namespace dovede::app::InspectorChrome

/*
 * Shared drawing and building helpers for the inspector's rows and sheets; they keep no state
 * between calls. The rows call paintRounded from their paint events, while ExpandedTaskEditorSheet
 * uses the other three to assemble itself.
 */
#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"

#include <QDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dovede::app::InspectorChrome {

// Restores the painter's pen, brush and hints on the way out, so callers can go on drawing.
void paintRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& stroke) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
    if (stroke.isValid()) {
        // A one-point pen straddles its path, so the path moves in by half a point: at 0.5 the
        // stroke covers 0 to 1 and isn't clipped. The radius shrinks equally, 14 to 13.5, to keep
        // the corners parallel.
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
    // The holder puts the margin inside the scrolled content and becomes the body's parent.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, trailingMargin, 0);
    layout->addWidget(body);
    // The kit's area keeps the body as tall as its wrapped text needs, so a short window
    // scrolls the form instead of squeezing its sections.
    auto* scroll = QuietScrollArea::make(holder, parent);
    scroll->setObjectName("taskInspectorScroll");
    return scroll;
}

void dressSheet(QDialog* sheet, int width, int height) {
    sheet->setWindowModality(Qt::WindowModal);
    // Only the starting size: ExpandedTaskEditorSheet fixes a new height whenever it is placed
    // over its window.
    sheet->setFixedSize(width, height);
    sheet->setAutoFillBackground(true);
    QPalette colours = sheet->palette();
    colours.setColor(QPalette::Window, Theme::canvas());
    sheet->setPalette(colours);
}

QPushButton* sheetButton(const QString& title, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(title);
    button->setFont(Theme::font(13, QFont::DemiBold));
    InspectorButtons::dressProminent(button);
    return button;
}

}  // namespace dovede::app::InspectorChrome

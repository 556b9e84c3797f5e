#pragma once

#include <QColor>
#include <QRectF>

class QDialog;
class QPainter;
class QPushButton;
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

// A sheet over the window: window-modal, of a fixed size, on the canvas colour.
void dressSheet(QDialog* sheet, int width, int height);
// The prominent button of a sheet's header ("Close", "Done").
QPushButton* sheetButton(const QString& title, const char* objectName, QWidget* parent);

}  // namespace dovede::app::InspectorChrome

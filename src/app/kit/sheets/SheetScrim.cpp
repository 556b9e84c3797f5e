#include "app/kit/sheets/SheetScrim.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

#include "app/kit/Theme.hpp"

namespace dovede::app {

SheetScrim::SheetScrim(QWidget* window) : QWidget(window) {
    setObjectName("sheetScrim");
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void SheetScrim::cover() {
    if (parentWidget() != nullptr) setGeometry(parentWidget()->rect());
    raise();
    show();
}

void SheetScrim::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::color(DovedeColor::ink, 0.22));
}

// A press on the dimmed window belongs to the sheet, not to what lies under it.
void SheetScrim::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SheetScrim::wheelEvent(QWheelEvent* event) { event->accept(); }

void SheetScrim::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace dovede::app

/*
 * Paints a rounded text button in two colour schemes, switched by a hover flag that the enter and
 * leave events keep; pressing, clicking and keyboard handling stay with QAbstractButton. Its size
 * follows from its text and font.
 */
#include "app/kit/MarkDoneButton.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {
constexpr double buttonHorizontalPadding = 10;
constexpr double buttonVerticalPadding = 6;
constexpr double radius = 9;
}  // namespace

MarkDoneButton::MarkDoneButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName("markDoneButton");
    setText("Move to Done");
    setAccessibleName("Move to Done");
    setToolTip("Move to Done");
    setFont(Theme::font(12.5, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Fixed in both directions, so a layout gives the button the size hint and does not stretch
    // it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MarkDoneButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounding up keeps the text from losing a fraction of a point: an advance of 80.2 plus 20 of
    // padding gives 101.
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * buttonHorizontalPadding)),
                 static_cast<int>(std::ceil(metrics.height() + 2 * buttonVerticalPadding)));
}

void MarkDoneButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    const QColor positive = Theme::color(DovedeColor::positive);
    // Hovering swaps the scheme: the strong colour moves from the text to the fill, and the text
    // turns light to stay readable on it.
    painter.fillPath(shape, hovering_ ? positive : Theme::color(DovedeColor::positiveWash));
    painter.setPen(hovering_ ? Theme::inset() : positive);
    painter.setFont(font());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    // Drawn last so that the fill does not cover the ring.
    if (hasFocus()) ShellChrome::paintFocusRing(painter, QRectF(rect()), radius);
}

void MarkDoneButton::enterEvent(QEnterEvent* event) {
    // The flag changes before the repaint is requested, and the event still goes on to the base
    // class for its own handling.
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MarkDoneButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace dovede::app

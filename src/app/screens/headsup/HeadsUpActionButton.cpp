/*
 * Draws a push button entirely by itself, in one of three looks that set its font, height, fill
 * and label colour. The look and tint are fixed at construction, while the pressed, focused and
 * enabled states are read afresh at each paint.
 */
#include "app/screens/headsup/HeadsUpActionButton.hpp"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

constexpr int largeHeight = 40;
constexpr int plainHeight = 28;

}  // namespace

HeadsUpActionButton::HeadsUpActionButton(const QString& title, Look look, const QColor& tint, QWidget* parent)
    : QPushButton(title, parent), look_(look), tint_(tint) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(look == Look::plain ? Theme::font(13.5, QFont::Medium) : Theme::font(15, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
}

QColor HeadsUpActionButton::labelColor() const {
    switch (look_) {
        case Look::prominent: return QColor(Qt::white);
        case Look::bordered: return tint_;
        case Look::plain: return isEnabled() ? Theme::accent() : Theme::inkFaint();
    }
    // Reached only by a value outside the enum; the switch covers all three looks.
    return tint_;
}

QSize HeadsUpActionButton::sizeHint() const {
    // 16 pixels on either side of the label. Painting cuts the label at the width less 16, so at
    // the hinted width it fits whole: a 100 pixel label asks for 132 and may use 116.
    const int width = fontMetrics().horizontalAdvance(text()) + 32;
    return {width, look_ == Look::plain ? plainHeight : largeHeight};
}

// Zero width lets a narrow column squeeze the button below its label, which is then elided instead
// of widening the pane.
QSize HeadsUpActionButton::minimumSizeHint() const { return {0, sizeHint().height()}; }

void HeadsUpActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on whole pixels and keeps it from being
    // clipped at the widget's edge.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look_ != Look::plain) {
        QPainterPath shape;
        shape.addRoundedRect(area, 12, 12);
        const bool pressed = isDown();
        if (look_ == Look::prominent) {
            painter.fillPath(shape, pressed ? tint_.darker(115) : tint_);
        } else {
            QColor wash = tint_;
            wash.setAlphaF(pressed ? 0.2 : 0.1);
            painter.fillPath(shape, wash);
            QColor edge = tint_;
            edge.setAlphaF(0.35);
            painter.setPen(QPen(edge, 1));
            painter.drawPath(shape);
        }
    }
    // Replaces the platform's focus mark, which this paint event never draws. The ring sits one
    // pixel further in, with a radius smaller by one, so it follows the button's corners.
    if (hasFocus()) {
        QColor ring = Theme::accent();
        ring.setAlphaF(0.5);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 11, 11);
    }
    painter.setPen(labelColor());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, width() - 16));
}

}  // namespace dovede::app

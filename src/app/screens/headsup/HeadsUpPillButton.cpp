/*
 * Draws a text button as a rounded fill with one centred line of text, using one of the two sets
 * of font and colours in the Look it was built with. setChosen switches sets and asks for a new
 * layout and repaint, and paintEvent reads the flag afresh each time.
 */
#include "app/screens/headsup/HeadsUpPillButton.hpp"
#include "app/kit/ShellChrome.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace dovede::app {

HeadsUpPillButton::HeadsUpPillButton(Look look, QWidget* parent) : QPushButton(parent), look_(std::move(look)) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setCheckable(false);
    setFont(look_.font);
}

void HeadsUpPillButton::setChosen(bool chosen) {
    if (chosen_ == chosen) return;
    chosen_ = chosen;
    setFont(chosen ? look_.chosenFont : look_.font);
    updateGeometry();
    update();
}

QSize HeadsUpPillButton::sizeHint() const {
    // Wide enough for either weight, so a chip does not jump when it is chosen.
    const int text = std::max(QFontMetrics(look_.font).horizontalAdvance(this->text()),
                              QFontMetrics(look_.chosenFont).horizontalAdvance(this->text()));
    const int height = QFontMetrics(look_.chosenFont).height();
    return {text + look_.padding.left() + look_.padding.right(), height + look_.padding.top() + look_.padding.bottom()};
}

void HeadsUpPillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = chosen_ ? look_.chosenFill : look_.fill;
    // A fully transparent fill is not painted, so whatever lies behind the button shows through,
    // as under an unchosen tab.
    if (fill.alpha() > 0) {
        QPainterPath shape;
        // Half the height caps the radius, so a Look can ask for a capsule with an oversized
        // value: 1000 on a button 28 high gives 14.
        const double radius = std::min(look_.radius, height() / 2.0);
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, fill);
    }
    painter.setPen(chosen_ ? look_.chosenText : look_.text);
    painter.setFont(chosen_ ? look_.chosenFont : look_.font);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) ShellChrome::paintFocusRing(painter, QRectF(rect()), std::min(look_.radius, height() / 2.0));
}

}  // namespace dovede::app

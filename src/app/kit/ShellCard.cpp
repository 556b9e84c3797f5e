/*
 * Reserves room for a painted shadow through the contents margins, so the caller's layout lands
 * inside the drawn card or inset while the shadow stays within the widget.
 */
#include "app/kit/ShellCard.hpp"

#include <QPainter>

#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

// Shadow room and padding become one set of whole-number margins: room of 16, 8, 16, 24 and a
// padding of 10 put the content 26, 18, 26, 34 in.
QMargins outerMargins(const QMarginsF& shadow, double padding) {
    return (shadow + QMarginsF(padding, padding, padding, padding)).toMargins();
}

}  // namespace

ShellCard::ShellCard(double padding, QWidget* parent) : QWidget(parent) {
    setObjectName("shellCard");
    setAttribute(Qt::WA_Hover);
    setContentsMargins(outerMargins(ShellChrome::cardShadowMargins(), padding));
}

void ShellCard::setHover(bool hover) {
    if (hover_ == hover) return;
    hover_ = hover;
    update();
}

// Takes off the shadow's room alone, not the padding, so this is the painted edge and not the
// content's.
QRectF ShellCard::cardRect() const { return QRectF(rect()) - ShellChrome::cardShadowMargins(); }

void ShellCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ShellChrome::paintCard(painter, cardRect(), hover_);
}

void ShellCard::enterEvent(QEnterEvent* event) {
    if (followsPointer_) setHover(true);
    QWidget::enterEvent(event);
}

void ShellCard::leaveEvent(QEvent* event) {
    if (followsPointer_) setHover(false);
    QWidget::leaveEvent(event);
}

ShellInset::ShellInset(QWidget* parent) : QWidget(parent) {
    setObjectName("shellInset");
    setContentsMargins(outerMargins(ShellChrome::insetShadowMargins(), DovedeMetric::insetPadding));
}

QRectF ShellInset::insetRect() const { return QRectF(rect()) - ShellChrome::insetShadowMargins(); }

void ShellInset::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ShellChrome::paintInset(painter, insetRect());
}

}  // namespace dovede::app

/*
 * Paints a button's whole face by hand: a rounded box, a title elided at its end and a chevron at
 * the right. The chevron's place decides where the title must stop, both for eliding and for
 * drawing. The size hint makes room for the full title and the minimum hint for none of it, so a
 * narrow layout shortens the title. Focus events keep a flag that painting reads to add the ring.
 */
#include "app/kit/text/VisibleMenuLabel.hpp"

#include <QFocusEvent>
#include <QPainter>

#include "app/platform/Symbols.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 10;
constexpr int chevronSize = 11;
constexpr int minimumGap = 8;
constexpr int faceMinimumHeight = 42;

}  // namespace

VisibleMenuLabel::VisibleMenuLabel(const QString& title, QWidget* parent) : QPushButton(parent), title_(title) {
    setObjectName("visibleMenuLabel");
    setFlat(true);
    setFont(Theme::font(14.5, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button's own text stays empty, so assistive tools need the title given here, and again
    // whenever it changes.
    setAccessibleName(title);
}

void VisibleMenuLabel::setTitle(const QString& title) {
    title_ = title;
    // The size hint depends on the title's length, so the layout has to ask again.
    updateGeometry();
    setAccessibleName(title);
    update();
}

QRect VisibleMenuLabel::chevronRect() const {
    // In a face 200 wide and 42 tall the chevron starts at x 177 (200 - 12 - 11) and y 15.
    return QRect(width() - horizontalPadding - chevronSize, (height() - chevronSize) / 2, chevronSize, chevronSize);
}

QString VisibleMenuLabel::displayedTitle() const {
    // At width 200 this leaves 157 for the title (177 - 8 - 12); a very narrow face would go below
    // zero, hence the floor at 0.
    const int available = chevronRect().left() - minimumGap - horizontalPadding;
    return fontMetrics().elidedText(title_, Qt::ElideRight, std::max(0, available));
}

QSize VisibleMenuLabel::sizeHint() const {
    // This mirrors the sum in `displayedTitle`: a title 100 wide asks for 143, and at 143 exactly
    // 100 is left for it. Change both together.
    const int width = horizontalPadding * 2 + fontMetrics().horizontalAdvance(title_) + minimumGap + chevronSize;
    return QSize(width, std::max(faceMinimumHeight, fontMetrics().height() + 2 * verticalPadding));
}

QSize VisibleMenuLabel::minimumSizeHint() const {
    return QSize(horizontalPadding * 2 + minimumGap + chevronSize, sizeHint().height());
}

void VisibleMenuLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A picker that cannot be opened now is drawn faded, as the kit's other controls are.
    if (!isEnabled()) painter.setOpacity(0.45);
    // Half a pixel in, the one-pixel outline falls on whole pixels and stays inside the widget.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.34), 1.0));
    painter.setBrush(Theme::inset());
    painter.drawRoundedRect(face, Theme::fieldRadius, Theme::fieldRadius);

    painter.setPen(Theme::ink());
    painter.setFont(font());
    const QRect textRect(horizontalPadding, 0, chevronRect().left() - minimumGap - horizontalPadding, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, displayedTitle());

    const QPixmap chevron = Symbols::tinted("chevron.up.chevron.down", chevronSize, Theme::accent(), devicePixelRatioF());
    painter.drawPixmap(chevronRect().topLeft(), chevron);
    if (hasFocus() && keyboardFocus_) {
        painter.setPen(QPen(Theme::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // One pixel further in, with the radius one smaller, so the ring's corners run parallel to
        // the outline's.
        painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), Theme::fieldRadius - 1, Theme::fieldRadius - 1);
    }
}

void VisibleMenuLabel::focusInEvent(QFocusEvent* event) {
    // The keys coming back from the field's own menu, or from another window, come back
    // the way they had come: a choice made in the menu by keyboard keeps the ring.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        keyboardFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    }
    QPushButton::focusInEvent(event);
}

void VisibleMenuLabel::focusOutEvent(QFocusEvent* event) {
    // For a popup or a window switch the flag is left alone, so that `focusInEvent` finds it as it
    // was when the focus returns.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) keyboardFocus_ = false;
    QPushButton::focusOutEvent(event);
}

}  // namespace dovede::app

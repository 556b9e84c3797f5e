/*
 * Draws a sidebar row by hand on top of QAbstractButton, with the notification badge as a child
 * widget. setRow stores the row and passes it on to the button's text, the tooltip and the badge;
 * the hover events keep hovered_ current. Painting combines the row's selection with hovered_ to
 * choose the colours, and fits the title into the space the badge leaves.
 */
#include "app/views/sidebar/SidebarItem.hpp"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/platform/Symbols.hpp"
#include "app/views/kit/Theme.hpp"
#include "app/views/sidebar/SidebarNotificationBadge.hpp"

namespace dovede::app {

namespace {

constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 10;
constexpr int symbolFrame = 18;
constexpr int spacing = 10;
constexpr double radius = 18;

}  // namespace

SidebarItem::SidebarItem(const SidebarRow& row, QWidget* parent)
    : QAbstractButton(parent), badge_(new SidebarNotificationBadge(this)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // setRow uses the badge at once, which is why the badge is created in the initializer list.
    setRow(row);
}

void SidebarItem::setRow(const SidebarRow& row) {
    row_ = row;
    setObjectName(QStringLiteral("sidebarItem_%1").arg(QString::fromUtf8(id(row.section).data(), id(row.section).size())));
    setText(QString::fromStdString(row.title));
    setAccessibleName(QString::fromStdString(row.title));
    setToolTip(QString::fromStdString(row.tooltip));
    badge_->setVisible(row.notificationCount.has_value());
    // Without a count the badge is only hidden and keeps its previous value.
    if (row.notificationCount) {
        badge_->setValue(*row.notificationCount);
    }
    badge_->setEmphasized(row.isSelected || hovered_);
    // The badge is placed from its size hint, so this follows the new value and emphasis.
    placeBadge();
    update();
}

QSize SidebarItem::sizeHint() const {
    const QFontMetrics metrics(Theme::font(14, QFont::Medium));
    // The height is at least 20 + 2 * 10 = 40, and more only when the font is taller than 20.
    return {160, std::max(metrics.height(), 20) + 2 * verticalPadding};
}

void SidebarItem::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeBadge();
}

void SidebarItem::placeBadge() {
    const QSize size = badge_->sizeHint();
    // Right-aligned and centred vertically: in a row 200 wide, a badge 24 wide starts at 200 - 12
    // - 24 = 164.
    badge_->setGeometry(width() - horizontalPadding - size.width(), (height() - size.height()) / 2, size.width(),
                        size.height());
}

void SidebarItem::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    badge_->setEmphasized(true);
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent* event) {
    hovered_ = false;
    // A selected row keeps its badge emphasized after the pointer leaves.
    badge_->setEmphasized(row_.isSelected);
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    const bool lit = row_.isSelected || hovered_;
    // Selection wins over hover, so a selected row under the pointer gets the wash and no outline.
    if (row_.isSelected) {
        painter.fillPath(shape, Theme::accentWash());
    } else if (hovered_) {
        painter.fillPath(shape, Theme::color(DovedeColor::inset, 0.82));
        painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.18), 1));
        painter.drawPath(shape);
    }
    const QColor symbolColor = lit ? Theme::accent() : Theme::inkFaint();
    const QColor titleColor = lit ? Theme::accent() : Theme::inkSoft();
    const qreal ratio = devicePixelRatioF();
    const QPixmap symbol = Symbols::tinted(row_.symbolName, 15, symbolColor, ratio);
    // The 15-point symbol is centred in its 18-point frame; integer division makes the offset 1,
    // so it starts at 13.
    const int symbolX = horizontalPadding + (symbolFrame - 15) / 2;
    painter.drawPixmap(QPointF(symbolX, (height() - 15) / 2.0), symbol);

    painter.setFont(Theme::font(14, QFont::Medium));
    painter.setPen(titleColor);
    const int textX = horizontalPadding + symbolFrame + spacing;
    // With the badge at 164 the title may run from 40 to 154; without a badge, in the same 200, it
    // runs to 188.
    const int textRight = badge_->isVisible() ? badge_->x() - spacing : width() - horizontalPadding;
    // In a very narrow row the right edge can fall left of textX; the clamp keeps the width from
    // going negative.
    const QRect textBox(textX, 0, std::max(textRight - textX, 0), height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

}  // namespace dovede::app

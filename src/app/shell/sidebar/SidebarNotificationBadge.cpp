/*
 * Paints a count in a capsule that brightens when its row is hovered or selected. The owner sets
 * the value and the emphasis and then places the badge by its sizeHint(), which changes with the
 * number.
 */
#include "app/shell/sidebar/SidebarNotificationBadge.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/kit/Theme.hpp"
#include "core/projections/shell/SidebarPresentation.hpp"

namespace dovede::app {

namespace {

QFont sidebarBadgeFont() {
    QFont font = Theme::font(11.5, QFont::DemiBold);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    return font;
}

}  // namespace

SidebarNotificationBadge::SidebarNotificationBadge(QWidget* parent) : QWidget(parent) {
    setObjectName("sidebarNotificationBadge");
    // Lets clicks and hover through to the row underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setValue(0);
}

QString SidebarNotificationBadge::text() const {
    return QString::fromStdString(SidebarPresentation::badgeText(value_));
}

void SidebarNotificationBadge::setValue(std::int64_t value) {
    value_ = value;
    setAccessibleName(QString::fromStdString(SidebarPresentation::badgeAccessibleLabel(value)));
    updateGeometry();
    update();
}

void SidebarNotificationBadge::setEmphasized(bool emphasized) {
    // The row sets this on each refresh, so an unchanged value costs no repaint.
    if (emphasized_ != emphasized) {
        emphasized_ = emphasized;
        update();
    }
}

// Short numbers share a minimum text width of 20. With a side padding of 8, a text 9 wide gives 36
// and one 26.3 wide gives 43, rounded up so that no digit is cut. Measuring and painting have to
// use the same font.
QSize SidebarNotificationBadge::sizeHint() const {
    const double textWidth = QFontMetricsF(sidebarBadgeFont()).horizontalAdvance(text());
    const double padding = SidebarPresentation::badgeSidePadding(value_);
    return {static_cast<int>(std::ceil(std::max(textWidth, 20.0) + 2 * padding)), 20};
}

void SidebarNotificationBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, emphasized_ ? Theme::color(DovedeColor::inset, 0.95) : Theme::quiet());
    painter.setFont(sidebarBadgeFont());
    painter.setPen(emphasized_ ? Theme::accent() : Theme::inkMeta());
    painter.drawText(box, Qt::AlignCenter, text());
}

}  // namespace dovede::app

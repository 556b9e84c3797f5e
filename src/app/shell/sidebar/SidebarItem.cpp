/*
 * Draws a sidebar row by hand and handles its keys. setRow() takes in the data, from the
 * constructor and again on later refreshes, and the pointer events add the hover flag. Both feed
 * two eased amounts between 0 and 1, whose changes ask for a repaint, and paintEvent() mixes its
 * colours from the amounts rather than from the flags. The badge is a child widget outside any
 * layout, so it has to be placed again whenever its value or the row's size changes.
 */
#include "app/shell/sidebar/SidebarItem.hpp"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/platform/Symbols.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/shell/sidebar/SidebarNotificationBadge.hpp"
#include "app/kit/text/PlainToolTip.hpp"

namespace dovede::app {

namespace {

// These offsets are shared by painting and badge placement: the title starts at 12 + 18 + 10 = 40.
constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 10;
constexpr int symbolFrame = 18;
constexpr int spacing = 10;
constexpr double radius = 18;

// Mixes channel by channel, alpha included: 0.2 towards 0.8 by 0.25 gives 0.35. The amount is not
// clamped, so callers keep it between 0 and 1.
QColor mixed(const QColor& from, const QColor& to, double amount) {
    const auto channel = [amount](double a, double b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
                            static_cast<float>(channel(from.greenF(), to.greenF())),
                            static_cast<float>(channel(from.blueF(), to.blueF())),
                            static_cast<float>(channel(from.alphaF(), to.alphaF())));
}

// Keeps the colour and drops the alpha, so a mix from here to the full colour is a plain fade.
// Starting from transparent black would darken the steps between.
QColor clearOf(const QColor& colour) {
    QColor clear = colour;
    clear.setAlphaF(0);
    return clear;
}

}  // namespace

SidebarItem::SidebarItem(const SidebarRow& row, QWidget* parent)
    : QAbstractButton(parent), badge_(new SidebarNotificationBadge(this)) {
    setCursor(Qt::PointingHandCursor);
    // A stop of the Tab chain, never taken by a click: the keys stay where the person typed.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Runs before a scheduler is set, so a row built as selected starts with that look instead of
    // easing into it.
    setRow(row);
}

SidebarItem::~SidebarItem() = default;

void SidebarItem::setScheduler(Scheduler* scheduler) {
    hover_.setScheduler(scheduler);
    selection_.setScheduler(scheduler);
    update();
}

void SidebarItem::setRow(const SidebarRow& row) {
    row_ = row;
    setObjectName(QStringLiteral("sidebarItem_%1").arg(QString::fromUtf8(id(row.section).data(), id(row.section).size())));
    setText(QString::fromStdString(row.title));
    setAccessibleName(QString::fromStdString(row.title));
    PlainToolTip::set(this, QString::fromStdString(row.tooltip));
    // A missing count hides the badge, while a count of 0 would still show it.
    badge_->setVisible(row.notificationCount.has_value());
    if (row.notificationCount) {
        badge_->setValue(*row.notificationCount);
    }
    // The hover flag counts here too, so a refresh under the pointer does not dim the badge.
    badge_->setEmphasized(row.isSelected || hovered_);
    selection_.moveTowards(row.isSelected ? 1 : 0);
    // Comes after setValue(), because the badge's width depends on its number.
    placeBadge();
    update();
}

// The 20 is the badge's height, so a row is at least 20 + 2 * 10 = 40 high; a font 24 high makes
// it 44. The Fixed vertical policy turns this hint into the actual height, while the width may
// grow past 160.
QSize SidebarItem::sizeHint() const {
    const QFontMetrics metrics(Theme::font(14, QFont::Medium));
    return {160, std::max(metrics.height(), 20) + 2 * verticalPadding};
}

void SidebarItem::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeBadge();
}

void SidebarItem::placeBadge() {
    const QSize size = badge_->sizeHint();
    badge_->setGeometry(width() - horizontalPadding - size.width(), (height() - size.height()) / 2, size.width(),
                        size.height());
}

void SidebarItem::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    badge_->setEmphasized(true);
    hover_.moveTowards(1);
    QAbstractButton::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent* event) {
    hovered_ = false;
    badge_->setEmphasized(row_.isSelected);
    hover_.moveTowards(0);
    QAbstractButton::leaveEvent(event);
}

void SidebarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on whole pixels, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    // Rest to hovered by the hover amount, then that to selected by the selection amount:
    // a selected row looks the same hovered or not.
    const QColor hoverFill = Theme::color(DovedeColor::inset, 0.82);
    const QColor hoverStroke = Theme::color(DovedeColor::accent, 0.18);
    const double hover = hover_.value();
    const double selection = selection_.value();
    const QColor fill = mixed(mixed(clearOf(hoverFill), hoverFill, hover), Theme::accentWash(), selection);
    const QColor stroke = mixed(mixed(clearOf(hoverStroke), hoverStroke, hover), clearOf(hoverStroke), selection);
    if (fill.alphaF() > 0) painter.fillPath(shape, fill);
    if (stroke.alphaF() > 0) {
        painter.setPen(QPen(stroke, 1));
        painter.drawPath(shape);
    }
    // The stronger amount wins, so hovering over a selected row does not tint it further.
    const double lit = std::max(hover, selection);
    const QColor symbolColor = mixed(Theme::inkFaint(), Theme::accent(), lit);
    const QColor titleColor = mixed(Theme::inkSoft(), Theme::accent(), lit);
    const qreal ratio = devicePixelRatioF();
    const QPixmap symbol = Symbols::tinted(row_.symbolName, 15, symbolColor, ratio);
    const int symbolX = horizontalPadding + (symbolFrame - 15) / 2;
    painter.drawPixmap(QPointF(symbolX, (height() - 15) / 2.0), symbol);

    painter.setFont(Theme::font(14, QFont::Medium));
    painter.setPen(titleColor);
    const int textX = horizontalPadding + symbolFrame + spacing;
    // In a row 200 wide with a badge 36 wide, the badge starts at 152 and the title ends at 142,
    // which leaves it 102. The floor of 0 below covers rows too narrow for any text.
    const int textRight = badge_->isVisible() ? badge_->x() - spacing : width() - horizontalPadding;
    const QRect textBox(textX, 0, std::max(textRight - textX, 0), height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
    if (hasFocus()) ShellChrome::paintFocusRing(painter, QRectF(rect()), radius);
}

void SidebarItem::keyPressEvent(QKeyEvent* event) {
    // Return opens the section as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // An auto-repeated Return does not get here, so holding the key down opens the section
        // once. The keypad's Enter carries a modifier of its own, which the test masks out.
        click();
        return;
    }
    // Up and Down go from row to row, in the list's order, and stop at its ends.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && parentWidget() != nullptr) {
        // Direct children come in creation order, which is the order the sidebar lists them in.
        // From the first row, Up gives -1 and nothing moves. The key is used up even then, since
        // the base class would otherwise move the focus by its own arrow-key rules.
        const auto rows = parentWidget()->findChildren<SidebarItem*>(Qt::FindDirectChildrenOnly);
        const auto at = rows.indexOf(this);
        const auto next = at + (event->key() == Qt::Key_Up ? -1 : 1);
        if (at >= 0 && next >= 0 && next < rows.size() && rows[next]->isVisible()) {
            rows[next]->setFocus(event->key() == Qt::Key_Up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace dovede::app

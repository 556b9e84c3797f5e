/*
 * Draws the create button itself: a plus symbol and the label, centred as one group, with a
 * rounded wash and border behind them while hovered. The enter and leave handlers flip hovering_
 * and schedule a repaint, and paintEvent reads that flag to choose the ink. Clicks are left to
 * QAbstractButton.
 */
#include "app/views/board/ColumnCreateTaskButton.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/platform/Symbols.hpp"
#include "app/views/board/BoardLanePanel.hpp"
#include "app/views/kit/Theme.hpp"
#include "core/projections/BoardColumnPolicy.hpp"

namespace dovede::app {

namespace {
constexpr int symbolSize = 14;
constexpr int symbolGap = 6;
}  // namespace

ColumnCreateTaskButton::ColumnCreateTaskButton(WorkLane lane, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QString("createTaskButton.%1").arg(QString::fromUtf8(rawValue(lane).data(), rawValue(lane).size())));
    setText("Task");
    setFont(Theme::font(13.5, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto tooltip = QString::fromStdString(BoardColumnPolicy::createTaskTooltip(lane));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

QSize ColumnCreateTaskButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Width is symbol, gap and 24 of padding around the text: a text 33.7 wide gives 33 + 14 + 6 +
    // 24 = 77. The vertical policy is Fixed, so a layout keeps the button at the height given
    // here.
    return QSize(static_cast<int>(metrics.horizontalAdvance(text())) + symbolSize + symbolGap + 24,
                 static_cast<int>(std::ceil(metrics.height())) + 24);
}

void ColumnCreateTaskButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1-wide border is drawn inside the widget instead of
    // being cut at its edge.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (hovering_) {
        QPainterPath shape;
        shape.addRoundedRect(area, 15, 15);
        painter.fillPath(shape, Theme::color(DovedeColor::accentWash, 0.9));
        painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.28), 1));
        painter.drawPath(shape);
    }
    const QColor ink = hovering_ ? Theme::accent() : BoardLanePanel::ink();
    const QFontMetricsF metrics(font());
    const double width = symbolSize + symbolGap + metrics.horizontalAdvance(text());
    const double left = (area.width() - width) / 2 + area.x();
    const double centerY = area.center().y();
    painter.drawPixmap(QPointF(left, centerY - symbolSize / 2.0),
                       Symbols::tinted("plus", symbolSize, ink, devicePixelRatioF()));
    painter.setPen(ink);
    painter.setFont(font());
    // Left-aligned from just after the gap; the rectangle is as wide as the whole group, so the
    // text has room to spare.
    painter.drawText(QRectF(left + symbolSize + symbolGap, area.y(), width, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

void ColumnCreateTaskButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ColumnCreateTaskButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace dovede::app

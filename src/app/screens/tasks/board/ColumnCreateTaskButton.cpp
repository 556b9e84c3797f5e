/*
 * Draws a flat button whose plus symbol and label are centred as one group. The pointer entering
 * or leaving sets a target of 1 or 0 on hover_, whose callback asks for a repaint. A paint reads
 * the current amount once and derives the wash, the outline and the ink from it, so the three stay
 * in step.
 */
#include "app/screens/tasks/board/ColumnCreateTaskButton.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/platform/Symbols.hpp"
#include "app/kit/BoardLanePanel.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"

namespace dovede::app {

namespace {
constexpr int plusSymbolSize = 14;
constexpr int plusSymbolGap = 6;

// Mixes each channel linearly, alpha included: 0.2 towards 0.8 at amount 0.5 gives 0.5.
QColor blended(const QColor& from, const QColor& to, double amount) {
    const auto mix = [amount](float a, float b) { return static_cast<float>(a + (b - a) * amount); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

// Scales the alpha the colour already has, so the outline's 0.28 becomes 0.14 when half hovered.
QColor faded(QColor colour, double amount) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * amount));
    return colour;
}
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
    return QSize(static_cast<int>(metrics.horizontalAdvance(text())) + plusSymbolSize + plusSymbolGap + 24,
                 static_cast<int>(std::ceil(metrics.height())) + 24);
}

void ColumnCreateTaskButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit in on each side, so the outline's 1-wide stroke, centred on its path, stays
    // inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Wash and outline fade in from clear while the label's colour moves to the accent.
    const double amount = hover_.value();
    if (amount > 0.0) {
        QPainterPath shape;
        shape.addRoundedRect(area, 15, 15);
        painter.fillPath(shape, faded(Theme::color(DovedeColor::accentWash, 0.9), amount));
        painter.setPen(QPen(faded(Theme::color(DovedeColor::accent, 0.28), amount), 1));
        painter.drawPath(shape);
    }
    const QColor ink = blended(BoardLanePanel::ink(), Theme::accent(), amount);
    const QFontMetricsF metrics(font());
    const double width = plusSymbolSize + plusSymbolGap + metrics.horizontalAdvance(text());
    // In a widget 300 wide the area is 299 wide from x 0.5; with a label of 30 the group takes 14
    // + 6 + 30 = 50 and starts at 249 / 2 + 0.5 = 125.
    const double left = (area.width() - width) / 2 + area.x();
    const double centerY = area.center().y();
    painter.drawPixmap(QPointF(left, centerY - plusSymbolSize / 2.0),
                       Symbols::tinted("plus", plusSymbolSize, ink, devicePixelRatioF()));
    painter.setPen(ink);
    painter.setFont(font());
    // The rectangle is wider than the label by the symbol and its gap; left alignment keeps the
    // text beside the plus.
    painter.drawText(QRectF(left + plusSymbolSize + plusSymbolGap, area.y(), width, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) ShellChrome::paintFocusRing(painter, area, 15);
}

// hovering_ flips at once, while hover_ may still be on its way to the new target.
void ColumnCreateTaskButton::setHovering(bool hovering) {
    hovering_ = hovering;
    hover_.moveTowards(hovering ? 1.0 : 0.0);
}

void ColumnCreateTaskButton::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void ColumnCreateTaskButton::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

}  // namespace dovede::app

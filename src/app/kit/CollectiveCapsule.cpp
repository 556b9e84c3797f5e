/*
 * Sizes and paints a button from its text, its font and the two paddings. elides_ ties the parts
 * together: it loosens the horizontal size policy, lowers the minimum width and makes painting cut
 * the text to the width left between the paddings.
 */
#include "app/kit/CollectiveCapsule.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

CollectiveCapsule::CollectiveCapsule(double horizontalPadding, double verticalPadding, QWidget* parent)
    : QAbstractButton(parent), horizontalPadding_(horizontalPadding), verticalPadding_(verticalPadding) {
    setFont(Theme::font(11.5, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CollectiveCapsule::setTone(const QColor& text, const QColor& fill) {
    if (text == text_ && fill == fill_) return;
    text_ = text;
    fill_ = fill;
    update();
}

void CollectiveCapsule::setElides(bool elides) {
    if (elides == elides_) return;
    elides_ = elides;
    // An eliding capsule may be given less than its text's width, down to its minimum.
    setSizePolicy(elides ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // minimumSizeHint depends on elides_, so the layout has to ask for it again.
    updateGeometry();
    update();
}

bool CollectiveCapsule::isElided() const {
    // Measures the whole text, not the cut one. With text 80.3 wide and padding 10 the need is
    // 100.3: at width 99 that exceeds 99.5 and counts as cut, at the hinted 101 it does not.
    return elides_ && QFontMetricsF(font()).horizontalAdvance(text()) + 2 * horizontalPadding_ > width() + 0.5;
}

QSize CollectiveCapsule::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up, since rounding down could leave the text a fraction short of room: 100.3 gives
    // 101.
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * horizontalPadding_)),
                 static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding_)));
}

// An eliding capsule keeps room for a first letter and the ellipsis.
QSize CollectiveCapsule::minimumSizeHint() const {
    const QSize whole = sizeHint();
    if (!elides_) return whole;
    const QFontMetricsF metrics(font());
    const int least = static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("M\u2026")) + 2 * horizontalPadding_));
    // A text narrower than the letter and ellipsis keeps its own width, so the minimum never
    // exceeds the size hint.
    return QSize(std::min(whole.width(), least), whole.height());
}

void CollectiveCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    // Half the height turns both ends into half circles: a capsule 24 high gets radius 12.
    const double radius = area.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    painter.fillPath(shape, fill_);
    painter.setPen(text_);
    painter.setFont(font());
    const QRectF inner = area.adjusted(horizontalPadding_, 0, -horizontalPadding_, 0);
    // Cut to the inner width but centred in the whole area below, which leaves at least the
    // padding free on both sides when eliding.
    const QString shown = elides_ ? QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, inner.width()) : text();
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
    if (hasFocus()) ShellChrome::paintFocusRing(painter, area, radius);
}

}  // namespace dovede::app

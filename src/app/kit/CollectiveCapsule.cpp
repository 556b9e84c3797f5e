#include "app/kit/CollectiveCapsule.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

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

QSize CollectiveCapsule::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * horizontalPadding_)),
                 static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding_)));
}

void CollectiveCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    const double radius = area.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    painter.fillPath(shape, fill_);
    painter.setPen(text_);
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) ShellChrome::paintFocusRing(painter, area, radius);
}

}  // namespace dovede::app

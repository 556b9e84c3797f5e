/*
 * Paints a fixed 28 by 28 circle with initials in it. The name is reduced to initials in setName,
 * and painting only reads that stored result.
 */
#include "app/views/inspector/BossAvatar.hpp"

#include <QPainter>

#include "app/views/kit/Theme.hpp"
#include "core/projections/BossAvatarPresentation.hpp"

namespace dovede::app {

BossAvatar::BossAvatar(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName("bossAvatar");
    setFixedSize(28, 28);
    setName(name);
}

void BossAvatar::setName(const QString& name) {
    initials_ = QString::fromStdString(BossAvatarPresentation::initials(name.toStdString()));
    setAccessibleName(name.isEmpty() ? initials_ : name);
    update();
}

void BossAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-point outline is centred on the path, so the half-point inset (0.5 to 27.5 across
    // 28) keeps the whole stroke inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Theme::accentWash());
    painter.setPen(QPen(Theme::whiteStroke(0.55), 1));
    painter.drawEllipse(circle);
    painter.setFont(Theme::font(11, QFont::Bold));
    painter.setPen(Theme::accent());
    painter.drawText(rect(), Qt::AlignCenter, initials_);
}

}  // namespace dovede::app

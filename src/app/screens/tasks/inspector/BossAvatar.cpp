/*
 * Shows a name's initials in a small circle. setName works out the initials and asks for a
 * repaint, and paintEvent takes the finished picture from the application-wide QPixmapCache or
 * draws and stores it.
 */
#include "app/screens/tasks/inspector/BossAvatar.hpp"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include "app/kit/Theme.hpp"
#include "core/projections/signin/BossAvatarPresentation.hpp"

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
    // A long list of linked assumptions shows the same few initials over and over: each
    // look is drawn once and then copied.
    const qreal ratio = devicePixelRatioF();
    // With the ratio and both colours in the key, another screen or accent gets a fresh picture
    // instead of an old one.
    const QString key = QStringLiteral("dovede.bossAvatar:%1:%2:%3:%4")
                            .arg(initials_)
                            .arg(ratio)
                            .arg(Theme::accent().rgba())
                            .arg(Theme::accentWash().rgba());
    QPixmap face;
    if (!QPixmapCache::find(key, &face)) {
        // At ratio 2 this is 56 by 56 pixels, while the painter still works in 28 by 28 units.
        face = QPixmap(size() * ratio);
        face.setDevicePixelRatio(ratio);
        face.fill(Qt::transparent);
        QPainter painter(&face);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a unit inwards, the 1-wide outline covers 0 to 28 and is not clipped.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(Theme::accentWash());
        painter.setPen(QPen(Theme::whiteStroke(0.55), 1));
        painter.drawEllipse(circle);
        painter.setFont(Theme::font(11, QFont::Bold));
        painter.setPen(Theme::accent());
        painter.drawText(rect(), Qt::AlignCenter, initials_);
        painter.end();
        // The cache may drop entries, so face is painted directly below, not fetched again.
        QPixmapCache::insert(key, face);
    }
    QPainter(this).drawPixmap(0, 0, face);
}

}  // namespace dovede::app

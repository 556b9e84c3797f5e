/*
 * Paints a small rounded tile with a short monogram, either as a widget or onto a painter the
 * caller supplies. Both ways end in the static paint, so list rows and the detail column show the
 * same tile. The widget holds a kind and a fixed size, and setKind schedules the repaint.
 */
#include "app/screens/connections/AppTile.hpp"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.hpp"

namespace dovede::app {

AppTile::AppTile(AgentConnectionClientKind kind, int size, QWidget* parent)
    : QWidget(parent), kind_(kind), size_(size) {
    setObjectName("appTile");
    setFixedSize(size, size);
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppTile::setKind(AgentConnectionClientKind kind) {
    kind_ = kind;
    update();
}

QString AppTile::monogram(AgentConnectionClientKind kind) {
    switch (kind) {
        case AgentConnectionClientKind::claude: return QStringLiteral("Cl");
        case AgentConnectionClientKind::chatgpt: return QStringLiteral("GP");
        case AgentConnectionClientKind::codex: return QStringLiteral("Cx");
        // Breaks to the ellipsis below, where a value outside the enumerators would also land.
        case AgentConnectionClientKind::other: break;
    }
    return QStringLiteral("\u2026");
}

void AppTile::paint(QPainter& painter, QPointF origin, AgentConnectionClientKind kind, double size, bool onAccent,
                    double opacity) {
    // Callers such as the list's row delegate go on drawing with this painter, so its state is put
    // back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * opacity);
    const QRectF tile(origin, QSizeF(size, size));
    const double radius = 0.23 * size;
    QPainterPath shape;
    // The half-pixel inset keeps the one-pixel outline, which is centred on the path, within the
    // tile. At size 30 the corner radius is 6.9.
    shape.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, onAccent ? QColor(255, 255, 255, 51) : Theme::quiet());
    painter.setPen(QPen(Theme::color(DovedeColor::ink, 0.08), 1));
    painter.drawPath(shape);
    QFont font = Theme::font(0.38 * size, QFont::Bold);
    painter.setFont(font);
    painter.setPen(onAccent ? QColor(Qt::white) : Theme::ink());
    painter.drawText(tile, Qt::AlignCenter, monogram(kind));
    painter.restore();
}

void AppTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPointF(0, 0), kind_, size_, false);
}

}  // namespace dovede::app

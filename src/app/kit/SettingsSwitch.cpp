#include "app/kit/SettingsSwitch.hpp"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {

constexpr double trackWidth = 32;
constexpr double trackHeight = 18;
constexpr double knobInset = 2;

}  // namespace

SettingsSwitch::SettingsSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SettingsSwitch::sizeHint() const { return {static_cast<int>(trackWidth) + 2, static_cast<int>(trackHeight) + 2}; }

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    const QRectF track((width() - trackWidth) / 2, (height() - trackHeight) / 2, trackWidth, trackHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter.fillPath(capsule, isChecked() ? Theme::accent() : Theme::color(DovedeColor::ink, 0.16));
    if (hasFocus()) {
        painter.setPen(QPen(Theme::color(DovedeColor::accent, 0.5), 2));
        painter.drawPath(capsule);
    }

    const double knob = trackHeight - 2 * knobInset;
    const double x = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    const QRectF knobRect(x, track.top() + knobInset, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::shadow(0.35));
    painter.drawEllipse(knobRect.translated(0, 0.75));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}

}  // namespace dovede::app

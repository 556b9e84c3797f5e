/*
 * Paints an on/off switch over Qt's checkable button: the base class keeps the checked state and
 * handles input, and each paint reads that state anew, so there is no second copy to keep in step.
 */
#include "app/kit/SettingsSwitch.hpp"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.hpp"
#include "app/kit/sheets/SheetFocusRing.hpp"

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
    // A ring on the track's edge vanishes into the accent of a switch that is on: the
    // kit's ring stands outside it.
    SheetFocusRing::whileFocused(this);
}

// 34 by 20: a point of room on each side of the centred track for its smoothed edge.
QSize SettingsSwitch::sizeHint() const { return {static_cast<int>(trackWidth) + 2, static_cast<int>(trackHeight) + 2}; }

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    const QRectF track((width() - trackWidth) / 2, (height() - trackHeight) / 2, trackWidth, trackHeight);
    QPainterPath capsule;
    capsule.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter.fillPath(capsule, isChecked() ? Theme::accent() : Theme::color(DovedeColor::ink, 0.16));

    const double knob = trackHeight - 2 * knobInset;
    // With a knob of 14 in a widget 34 wide, the track runs from 1 to 33, so the knob starts at 17
    // when on and at 3 when off.
    const double x = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    const QRectF knobRect(x, track.top() + knobInset, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::shadow(0.35));
    painter.drawEllipse(knobRect.translated(0, 0.75));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}

}  // namespace dovede::app

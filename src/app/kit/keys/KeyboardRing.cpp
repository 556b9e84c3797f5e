/*
 * An event filter, owned by the control it watches, takes over that control's paint events. It has
 * the control paint itself, then draws the ring on top if the control has focus. Both entry points
 * create the same filter and differ only in which ring it draws.
 */
#include "app/kit/keys/KeyboardRing.hpp"

#include <QColor>
#include <QEvent>
#include <QPen>
#include <QPainter>
#include <QRectF>
#include <QWidget>

#include "app/kit/ShellChrome.hpp"

#include <algorithm>

namespace dovede::app::KeyboardRing {

namespace {

// Lets the control paint, then rings it. The control's own paint runs through its public
// `QObject::event`, inside the same paint event, so the ring lands over it in one frame.
class RingPainter final : public QObject {
public:
    RingPainter(QWidget* control, double radius, bool light)
        : QObject(control), control_(control), radius_(radius), light_(light) {
        control->installEventFilter(this);
    }

protected:
    // Returning true stops Qt from delivering the paint a second time, which would cover the ring.
    // While `painting_` is set, a paint event nested inside the control's own painting passes
    // straight through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control_ || event->type() != QEvent::Paint || painting_) return false;
        painting_ = true;
        static_cast<QObject*>(control_)->event(event);
        painting_ = false;
        if (control_->hasFocus()) {
            QPainter painter(control_);
            if (light_) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(QColor(255, 255, 255, 220), 2));
                painter.setBrush(Qt::NoBrush);
                // The 2-pixel pen runs along a rectangle inset by 1, so the stroke stays inside
                // the control: a radius of 8 gives a centre line of 7 and an outer edge of 8.
                const double corner = std::max(radius_ - 1, 0.0);
                painter.drawRoundedRect(QRectF(control_->rect()).adjusted(1, 1, -1, -1), corner, corner);
            } else {
                ShellChrome::paintFocusRing(painter, QRectF(control_->rect()), radius_);
            }
        }
        return true;
    }

private:
    QWidget* control_;
    double radius_;
    bool light_;
    bool painting_ = false;
};

}  // namespace

void attach(QWidget* control, double radius) { new RingPainter(control, radius, false); }

void attachLight(QWidget* control, double radius) { new RingPainter(control, radius, true); }

}  // namespace dovede::app::KeyboardRing

#include "app/kit/sheets/SheetFocusRing.hpp"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>

#include <algorithm>

#include "app/kit/ShellChrome.hpp"

namespace dovede::app {

namespace {

// Whether `widget` is the viewport of a scrolling frame: what lies in it is cut at its edge.
bool isViewport(const QWidget* widget) {
    const auto* area = widget->parentWidget() != nullptr ? qobject_cast<const QAbstractScrollArea*>(widget->parentWidget())
                                                          : nullptr;
    return area != nullptr && area->viewport() == widget;
}

// Shows a ring over its control while the control holds the keys. The ring lives in a
// widget above the control (so nothing beside it cuts it) and goes with the control.
class RingWhileFocused final : public QObject {
public:
    explicit RingWhileFocused(QWidget* control) : QObject(control), control_(control) {
        control->installEventFilter(this);
    }
    ~RingWhileFocused() override { delete ring_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_) {
            switch (event->type()) {
                case QEvent::FocusIn:
                    if (!ring_) ring_ = new SheetFocusRing();
                    ring_->follow(control_, control_->window());
                    break;
                case QEvent::FocusOut:
                    if (ring_) ring_->follow(nullptr);
                    break;
                default: break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* control_;
    QPointer<SheetFocusRing> ring_;
};

}  // namespace

SheetFocusRing::SheetFocusRing() {
    setObjectName("sheetFocusRing");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QWidget* SheetFocusRing::frameFor(QWidget* control, QWidget* root) {
    QWidget* frame = control->parentWidget();
    while (frame != nullptr && frame != root && !isViewport(frame)) {
        QWidget* up = frame->parentWidget();
        // What a scrolling frame scrolls: the ring moves with it and is cut where it is.
        if (up == nullptr || isViewport(up)) break;
        frame = up;
    }
    return frame;
}

void SheetFocusRing::unwatch() {
    for (const QPointer<QWidget>& widget : watched_) {
        if (widget) widget->removeEventFilter(this);
    }
    watched_.clear();
}

void SheetFocusRing::follow(QWidget* control, QWidget* root) {
    if (control_ == control) {
        place();
        return;
    }
    unwatch();
    disconnect(gone_);
    control_ = control;
    if (!control_ || control_->parentWidget() == nullptr) {
        hide();
        return;
    }
    QWidget* frame = frameFor(control_, root);
    if (parentWidget() != frame) setParent(frame);
    for (QWidget* at = control_; at != nullptr && at != frame; at = at->parentWidget()) {
        at->installEventFilter(this);
        watched_.append(at);
    }
    // A control taken down while it holds the keys leaves no ring where it stood.
    gone_ = connect(control, &QObject::destroyed, this, &QWidget::hide);
    place();
}

void SheetFocusRing::place() {
    if (!control_ || !control_->isVisible() || parentWidget() == nullptr) {
        hide();
        return;
    }
    const QRect area(control_->mapTo(parentWidget(), QPoint(0, 0)), control_->size());
    // Whole within the widget it is laid out in: on a side without room for the outset the
    // ring draws nearer the control (never inside it) rather than being cut.
    const QRect room = parentWidget()->rect();
    QRect ring = area.adjusted(-outset, -outset, outset, outset);
    ring.setLeft(std::max(ring.left(), std::min(room.left(), area.left())));
    ring.setTop(std::max(ring.top(), std::min(room.top(), area.top())));
    ring.setRight(std::min(ring.right(), std::max(room.right(), area.right())));
    ring.setBottom(std::min(ring.bottom(), std::max(room.bottom(), area.bottom())));
    setGeometry(ring);
    show();
    raise();
}

bool SheetFocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (control_ && watched_.contains(static_cast<QWidget*>(watched))) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide: place(); break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SheetFocusRing::whileFocused(QWidget* control) {
    // Dressed again (a restyle), it keeps the one ring it has.
    static const char* const ringed = "dovedeRingWhileFocused";
    if (control->property(ringed).toBool()) return;
    control->setProperty(ringed, true);
    new RingWhileFocused(control);
}

void SheetFocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ShellChrome::paintFocusRing(painter, QRectF(rect()), 9);
}

}  // namespace dovede::app

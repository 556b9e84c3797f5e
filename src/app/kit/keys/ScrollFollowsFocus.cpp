#include "app/kit/keys/ScrollFollowsFocus.hpp"

#include <QApplication>
#include <QRect>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

namespace dovede::app::ScrollFollowsFocus {

namespace {

// Room kept around the control: its ring is drawn just outside it, and a field's label
// stands above it.
constexpr int ringMargin = 8;
constexpr int topMargin = 24;

class FocusFollower final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason) {
            return false;
        }
        auto* focused = static_cast<QWidget*>(watched);
        reveal(focused);
        // A control that takes the keys may change the rows around it (a draft row opens
        // up, a field grows): once those are laid out, it is brought into view again.
        QMetaObject::invokeMethod(
            this,
            [control = QPointer<QWidget>(focused)] {
                if (!control || !control->hasFocus()) return;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                reveal(control);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    // Scrolls every area around `focused` to it, the innermost first: the whole control
    // with its ring, its top left first when it does not fit. (Qt's own reveal shows a text
    // field's caret alone, which leaves the rest of the field and its ring below the fold.)
    static void reveal(QWidget* focused) {
        for (QWidget* up = focused->parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(up);
            if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(focused)) continue;
            const QRect shown(focused->mapTo(area->widget(), QPoint(0, 0)), focused->size());
            area->ensureVisible(shown.right(), shown.bottom(), ringMargin, ringMargin);
            area->ensureVisible(shown.left(), shown.top(), ringMargin, topMargin);
        }
    }
};

}  // namespace

void install() {
    static QPointer<FocusFollower> follower;
    if (follower || QCoreApplication::instance() == nullptr) return;
    follower = new FocusFollower(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(follower);
}

}  // namespace dovede::app::ScrollFollowsFocus

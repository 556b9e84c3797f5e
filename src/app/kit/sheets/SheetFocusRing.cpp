#include "app/kit/sheets/SheetFocusRing.hpp"

#include <QEvent>
#include <QPainter>

#include "app/kit/ShellChrome.hpp"

namespace dovede::app {

SheetFocusRing::SheetFocusRing() {
    setObjectName("sheetFocusRing");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void SheetFocusRing::follow(QWidget* control) {
    if (control_ == control) {
        place();
        return;
    }
    if (control_) control_->removeEventFilter(this);
    disconnect(gone_);
    control_ = control;
    if (!control_ || control_->parentWidget() == nullptr) {
        hide();
        return;
    }
    if (parentWidget() != control_->parentWidget()) setParent(control_->parentWidget());
    control_->installEventFilter(this);
    // A control taken down while it holds the keys leaves no ring where it stood.
    gone_ = connect(control, &QObject::destroyed, this, &QWidget::hide);
    place();
}

void SheetFocusRing::place() {
    if (!control_ || !control_->isVisible()) {
        hide();
        return;
    }
    setGeometry(control_->geometry().adjusted(-outset, -outset, outset, outset));
    show();
    raise();
}

bool SheetFocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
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

void SheetFocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ShellChrome::paintFocusRing(painter, QRectF(rect()), 9);
}

}  // namespace dovede::app

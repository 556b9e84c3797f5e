#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

namespace dovede::testing {

// The pointer crossing into and out of a widget, as the window system reports it, for
// view tests of hover looks.
inline void pointerEnters(QWidget* widget) {
    QEnterEvent event(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(widget, &event);
}

inline void pointerLeaves(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace dovede::testing

#include "app/platform/QtMainQueue.hpp"

#include <QMetaObject>

#include <memory>

namespace dovede::app {

QtMainQueue::QtMainQueue() = default;

void QtMainQueue::post(Closure closure) {
    // Qt copies the functor it queues; the closure itself is move-only.
    auto shared = std::make_shared<Closure>(std::move(closure));
    QMetaObject::invokeMethod(
        &context_, [shared] { (*shared)(); }, Qt::QueuedConnection);
}

}  // namespace dovede::app

#pragma once

#include <QObject>

#include "core/support/concurrency/MainQueue.hpp"

namespace dovede::app {

// The main thread's queue over Qt's event loop: each closure is a queued call on an
// object living on the main thread, so closures run in the order posted, always later.
class QtMainQueue final : public MainQueue {
public:
    // Must be made on the main thread.
    QtMainQueue();
    void post(Closure closure) override;

private:
    QObject context_;
};

}  // namespace dovede::app

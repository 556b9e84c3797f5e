#include "app/platform/QtBackgroundExecutor.hpp"

#include <QThreadPool>

#include <memory>

namespace dovede::app {

QtBackgroundExecutor::QtBackgroundExecutor(QThreadPool* pool) : pool_(pool ? pool : QThreadPool::globalInstance()) {}

void QtBackgroundExecutor::submit(Closure work) {
    auto shared = std::make_shared<Closure>(std::move(work));
    pool_->start([shared] { (*shared)(); });
}

}  // namespace dovede::app

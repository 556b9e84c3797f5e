#pragma once

#include "core/support/BackgroundExecutor.hpp"

class QThreadPool;

namespace dovede::app {

// Work off the main thread on a Qt thread pool (the global one unless given).
class QtBackgroundExecutor final : public BackgroundExecutor {
public:
    explicit QtBackgroundExecutor(QThreadPool* pool = nullptr);
    void submit(Closure work) override;

private:
    QThreadPool* pool_;
};

}  // namespace dovede::app

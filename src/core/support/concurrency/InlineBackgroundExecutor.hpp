#pragma once

#include "core/support/concurrency/BackgroundExecutor.hpp"

namespace dovede {

// Runs work at once on the submitting thread. For tests that do not care when background
// work happens; results still come back through the main queue.
class InlineBackgroundExecutor final : public BackgroundExecutor {
public:
    void submit(Closure work) override { work(); }
};

}  // namespace dovede

#pragma once

#include <functional>
#include <utility>

#include "core/support/time/Instant.hpp"
#include "core/support/time/WorkspaceClock.hpp"

namespace dovede {

// The store's clock as a service: what stamps the sync status, dates catalog changes and
// a project kept in memory, handed to the feature stores that read the time.
class WorkspaceStoreClock final : public WorkspaceClock {
public:
    explicit WorkspaceStoreClock(std::function<Instant()> clock) : clock_(std::move(clock)) {}
    Instant now() const override { return clock_(); }

private:
    std::function<Instant()> clock_;
};

}  // namespace dovede

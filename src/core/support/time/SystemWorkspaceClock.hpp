#pragma once

#include "core/support/time/Instant.hpp"
#include "core/support/time/WorkspaceClock.hpp"

namespace dovede {

// The system's current time at each call; it keeps nothing and rounds nothing.
struct SystemWorkspaceClock final : WorkspaceClock {
    Instant now() const override { return current(); }

    // The system's current time, for code that holds no clock.
    static Instant current();
};

}  // namespace dovede

#pragma once

#include "core/support/time/Instant.hpp"

namespace dovede {

// The one seam through which the workspace reads the time.
class WorkspaceClock {
public:
    virtual ~WorkspaceClock() = default;
    virtual Instant now() const = 0;
};

}  // namespace dovede

/*
 * Reads the system clock and cuts its tick count to the whole microseconds an instant holds.
 */
#include "core/support/time/SystemWorkspaceClock.hpp"

#include <chrono>

namespace dovede {

Instant SystemWorkspaceClock::current() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Instant::fromUnixMicroseconds(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

}  // namespace dovede

#pragma once

#include <chrono>
#include <cstdint>

namespace dovede {

// When a transfer has stood still too long: it is given up only once no byte has moved,
// either way, for longer than its limit, however long it has been running; a large file
// that keeps moving is never cut. Fed the bytes moved so far and the time now, from one
// thread.
class TransferInactivityWatch {
public:
    using Clock = std::chrono::steady_clock;

    TransferInactivityWatch(double limitSeconds, Clock::time_point started)
        : limit_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds))),
          lastMovedAt_(started) {}

    // True when nothing has moved for longer than the limit; bytes moved since the last
    // look start the wait afresh.
    bool stalled(std::int64_t bytesMoved, Clock::time_point now) {
        if (bytesMoved != bytesMoved_) {
            bytesMoved_ = bytesMoved;
            lastMovedAt_ = now;
            return false;
        }
        return now - lastMovedAt_ > limit_;
    }

private:
    Clock::duration limit_;
    std::int64_t bytesMoved_ = 0;
    Clock::time_point lastMovedAt_;
};

}  // namespace dovede

/*
 * Feeds a stall detector with made-up byte totals and times, so a minute of silence is tested
 * without waiting. Each case creates one watch with a limit of 60 seconds and passes its looks in
 * time order, because the watch carries the last movement over from one call to the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/services/http/TransferInactivityWatch.hpp"

namespace dovede {
namespace transfer_inactivity_watch_tests {

using Clock = TransferInactivityWatch::Clock;

Clock::time_point at(double seconds) {
    // The cast turns fractions such as 60.5 into the clock's own ticks, as a time point does not
    // accept a floating duration implicitly.
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

// Each look: the bytes moved so far, the time, and whether the transfer counts as stalled.
struct Look {
    std::int64_t bytes;
    double seconds;
    bool stalled;
};

TEST(TransferInactivityWatch, OnlyATransferThatStopsMovingForLongerThanTheLimitIsStalled) {
    struct Case {
        std::string name;
        std::vector<Look> looks;
    };
    // A wait of exactly 60 seconds is still allowed. After the byte seen at 119, the look at 179
    // passes and the one at 180 is stalled.
    const std::vector<Case> cases = {
        {"a long transfer that keeps moving",
         {{1 << 20, 30, false}, {2 << 20, 59, false}, {3 << 20, 118, false}, {50 << 20, 600, false}}},
        {"nothing moves from the start", {{0, 30, false}, {0, 60, false}, {0, 60.5, true}}},
        {"it stops after a while", {{1 << 20, 10, false}, {1 << 20, 70, false}, {1 << 20, 70.5, true}}},
        {"bytes after a pause start the wait afresh", {{5, 59, false}, {5, 100, false}, {6, 119, false}, {6, 179, false},
                                                       {6, 180, true}}},
        {"one byte is movement", {{1, 60, false}, {2, 120, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferInactivityWatch watch(60, at(0));
        for (const auto& look : c.looks) {
            SCOPED_TRACE(look.seconds);
            EXPECT_EQ(watch.stalled(look.bytes, at(look.seconds)), look.stalled);
        }
    }
}

}  // namespace transfer_inactivity_watch_tests
}  // namespace dovede

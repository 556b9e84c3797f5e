#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/SerialExecutor.hpp"
#include "core/support/concurrency/ThreadPoolBackgroundExecutor.hpp"

namespace dovede {
namespace serial_executor_tests {

TEST(SerialExecutor, RunsWorkOneAtATimeInSubmissionOrder) {
    ManualBackgroundExecutor workers;
    SerialExecutor serial(workers);
    std::vector<int> order;
    serial.submit([&] {
        order.push_back(1);
        serial.submit([&] { order.push_back(3); });  // waits for the running piece
    });
    serial.submit([&] { order.push_back(2); });
    EXPECT_EQ(workers.pendingCount(), 1u);  // one drain, not one task per piece
    EXPECT_EQ(workers.runAll(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    serial.submit([&] { order.push_back(4); });
    EXPECT_EQ(workers.runAll(), 1u);
    EXPECT_EQ(order.back(), 4);
}

TEST(SerialExecutor, NeverOverlapsOnAPoolOfManyThreads) {
    std::atomic<int> running = 0;
    std::atomic<int> overlaps = 0;
    std::vector<int> order;
    {
        ThreadPoolBackgroundExecutor pool(4);
        SerialExecutor serial(pool);
        for (int i = 0; i < 2000; ++i) {
            serial.submit([&, i] {
                if (running.fetch_add(1) != 0) overlaps.fetch_add(1);
                order.push_back(i);
                running.fetch_sub(1);
            });
        }
    }  // the pool finishes every submitted piece before it is destroyed
    EXPECT_EQ(overlaps.load(), 0);
    ASSERT_EQ(order.size(), 2000u);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(order[i], i);
}

}  // namespace serial_executor_tests
}  // namespace dovede

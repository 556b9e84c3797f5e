#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/support/identity/Uuid.hpp"

namespace dovede {
namespace uuid_tests {

TEST(UUID, RandomIdentifiersAreVersion4AndNeverRepeatAcrossThreads) {
    // Several threads each draw more identifiers than one block of random bytes holds.
    constexpr int threads = 4;
    constexpr int each = 200;
    std::vector<std::vector<UUID>> drawn(threads);
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&drawn, thread] {
            for (int i = 0; i < each; ++i) drawn[static_cast<std::size_t>(thread)].push_back(UUID::random());
        });
    }
    for (auto& worker : workers) worker.join();
    std::set<std::string> seen;
    for (const auto& identifiers : drawn) {
        for (const UUID& uuid : identifiers) {
            const std::string text = uuid.lowercaseString();
            EXPECT_EQ(text[14], '4') << text;
            EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
            EXPECT_TRUE(seen.insert(text).second) << text << " was drawn twice";
        }
    }
}

// A forked child starts with a copy of its parent's memory; identifiers drawn after the
// fork must still differ between the two.
TEST(UUID, AForkedChildDrawsIdentifiersOfItsOwn) {
    (void)UUID::random();  // the calling thread's random bytes are in memory before the fork
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string text = UUID::random().lowercaseString();
        const bool written = ::write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    const std::string parentText = UUID::random().lowercaseString();
    std::string childText(36, '\0');
    ASSERT_EQ(::read(pipeEnds[0], childText.data(), childText.size()), 36);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(parentText, childText);
}

}  // namespace uuid_tests
}  // namespace dovede

// The written form of a log line: private arguments never reach it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/platform/LogSink.hpp"

namespace dovede {
namespace log_sink_tests {

// Private arguments are matched to the %s placeholders from left to right, and each match is
// written as <private>. Spare placeholders stay as %s and spare arguments are dropped: with "one"
// and "two" for a single %s, neither word reaches the line.
TEST(LogSink, PrivateArgumentsAreKeptOutOfTheWrittenLine) {
    struct Case {
        const char* name;
        std::string message;
        std::vector<std::string> privateArguments;
        std::string written;
    };
    // In the last case the first argument is itself "%s". If its text were put into the line, the
    // next replacement could land on it instead of on the placeholder after "b=".
    const std::vector<Case> cases = {
        {"one argument", "Shared write refused by the server: %s", {"Title is too long."},
         "Shared write refused by the server: <private>"},
        {"two arguments in order", "moved %s to %s", {"ann@example.com", "bo@example.com"},
         "moved <private> to <private>"},
        // A line without private arguments is written as it is, percent signs and all.
        {"no arguments", "progress=100%s done", {}, "progress=100%s done"},
        {"more placeholders than arguments", "%s then %s", {"first"}, "<private> then %s"},
        {"more arguments than placeholders", "refused: %s", {"one", "two"}, "refused: <private>"},
        {"an argument that looks like a placeholder", "a=%s b=%s", {"%s", "x"}, "a=<private> b=<private>"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const LogRecord record{LogLevel::notice, "Sync", test.message, test.privateArguments};
        const std::string written = writtenMessage(record);
        EXPECT_EQ(written, test.written);
        for (const auto& argument : test.privateArguments) {
            // An argument spelled like a placeholder cannot be told from one by searching, so that
            // case rests on the exact comparison above.
            if (argument != "%s") { EXPECT_EQ(written.find(argument), std::string::npos) << argument; }
        }
    }
}

}  // namespace log_sink_tests
}  // namespace dovede

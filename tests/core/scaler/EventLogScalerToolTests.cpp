/*
 * Runs the built scaler program as a child process and checks what a caller in a shell would see:
 * exit status, both output streams and the written file. Each test makes a TemporaryFolder, quotes
 * its paths into an argument string and hands both to runScaler, which returns the outcome as a
 * ToolRun.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TestedPrograms.hpp"

namespace dovede {
namespace event_log_scaler_tool_tests {

using testing::readFile;
using testing::TemporaryFolder;

// A status of -1 means the pipe did not open or the program did not exit normally; a real exit
// status is never negative, so the two cannot be confused.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// popen captures standard output only, so standard error is sent to a file in the folder and read
// back afterwards. The arguments reach the shell as they stand, which is why callers must quote
// their paths.
ToolRun runScaler(const TemporaryFolder& folder, const std::string& arguments) {
    const auto errPath = folder / "stderr.txt";
    const std::string command = std::string("'") + testing::eventLogScalerProgram() + "' " + arguments + " 2>'" + errPath.string() + "'";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    // pclose waits for the program to end, so stderr.txt is complete by the time it is read.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readFile(errPath);
    return run;
}

// Single quotes stop the shell from splitting or expanding a path, provided the path holds no
// single quote itself.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(EventLogScalerTool, PrintsItsReportAndWritesALogTheReaderLoads) {
    TemporaryFolder folder;
    const auto source = testing::fixturePath("event-log/scripted-session.json");
    // The test does not create the scaled folder, so the run has to.
    const auto output = folder / "scaled/x2.json";
    const ToolRun run = runScaler(folder, quoted(source) + " " + quoted(output) + " --multiplier 2 --respread-days 14");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("source events: 1000\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("output events: 2000\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("respread window: "), std::string::npos) << run.out;
    auto events = JSONWorkspaceEventLog(output).loadEvents();
    ASSERT_TRUE(events) << events.error().errorDescription();
    EXPECT_EQ(events->size(), 2000u);
}

TEST(EventLogScalerTool, FailsWithOneLineOnStandardError) {
    TemporaryFolder folder;
    const auto source = testing::fixturePath("event-log/scripted-session.json");
    const ToolRun refused = runScaler(folder, quoted(source) + " " + quoted(folder / "o.json") + " --multiplier 0");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "multiplier must be at least 1, got 0.\n");

    const ToolRun missing = runScaler(folder, quoted(folder / "none.json") + " " + quoted(folder / "o.json") + " --multiplier 2");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "no event log at " + (folder / "none.json").string() + ".\n");

    // Status 2 marks a command line that cannot be understood, here with no OUTPUT and a
    // multiplier that is not a number; status 1 marks a well-formed request that failed.
    const ToolRun malformed = runScaler(folder, quoted(source) + " --multiplier two");
    EXPECT_EQ(malformed.status, 2);
    EXPECT_NE(malformed.err.find("usage: dovede-event-log-scaler SOURCE OUTPUT --multiplier N [--respread-days D]"),
              std::string::npos);
    // Both failed runs above named o.json as their output, and neither may leave it behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "o.json"));
}

}  // namespace event_log_scaler_tool_tests
}  // namespace dovede

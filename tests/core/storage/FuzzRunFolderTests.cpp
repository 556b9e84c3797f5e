// A fuzz run's private folder in the temporary folder, where every input is written before
// it is read: gone once the run ends, whichever way it ends.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessScratchFolder.hpp"

namespace dovede {
namespace fuzz_run_folder_tests {

namespace fs = std::filesystem;
using fuzz::ProcessScratchFolder;

// What the run holds when it ends: an input written where its reader reads it.
void writeInput(const fs::path& folder) {
    fs::create_directories(folder / "input");
    std::ofstream(folder / "input" / "workspace-events.json") << R"({"events":[],"schemaVersion":7})";
}

TEST(FuzzRunFolder, IsGoneOnceItsOwnerIsDone) {
    fs::path path;
    {
        auto folder = ProcessScratchFolder::make("dovede-fuzz-test-");
        ASSERT_TRUE(folder) << folder.error();
        path = folder->path();
        writeInput(path);
        ASSERT_TRUE(fs::exists(path / "input" / "workspace-events.json"));
        EXPECT_EQ(path.parent_path(), fs::temp_directory_path());
    }
    EXPECT_FALSE(fs::exists(path));
}

// Each way a fuzzer's process ends: what it ends by itself (after its report of a timeout,
// an out-of-memory stop or an interrupt libFuzzer calls _Exit), a crash, and the signals
// sent to it, one of them to its whole group as a terminal's interrupt is.
TEST(FuzzRunFolder, IsGoneHoweverTheRunEnds) {
    enum class End { exit, quickExit, abort, segfault, terminate, kill, groupInterrupt };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {
        {"a runs count or time limit reached (exit)", End::exit},
        {"a timeout, an out-of-memory stop or an interrupt reported (_Exit)", End::quickExit},
        {"a crash that aborts", End::abort},
        {"a crash on a bad address", End::segfault},
        {"SIGTERM", End::terminate},
        {"SIGKILL, as the system's out-of-memory killer sends it", End::kill},
        {"SIGINT to the whole group", End::groupInterrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<int, 2> report{};
        std::array<int, 2> go{};
        ASSERT_EQ(::pipe(report.data()), 0);
        ASSERT_EQ(::pipe(go.data()), 0);
        // Nothing buffered is written twice by the run's exit.
        std::fflush(nullptr);
        const pid_t run = ::fork();
        ASSERT_GE(run, 0);
        if (run == 0) {
            // The run: in a group of its own (so that the group's interrupt spares the
            // tests), no core file for its crash.
            ::setpgid(0, 0);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::close(report[0]);
            ::close(go[1]);
            auto folder = ProcessScratchFolder::make("dovede-fuzz-test-");
            if (!folder) ::_exit(90);
            writeInput(folder->path());
            const std::string said = std::to_string(folder->watcher()) + " " + folder->path().string();
            if (::write(report[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) ::_exit(91);
            ::close(report[1]);
            char byte = 0;
            if (::read(go[0], &byte, 1) != 1) ::_exit(92);
            switch (c.end) {
                case End::exit: std::exit(0);
                case End::quickExit: std::_Exit(77);
                case End::abort: std::abort();
                case End::segfault: ::raise(SIGSEGV); break;
                default: break;
            }
            // Waits for the signal.
            while (true) ::pause();
        }
        ::close(report[1]);
        ::close(go[0]);
        std::string said(4096, '\0');
        const ssize_t length = ::read(report[0], said.data(), said.size());
        ::close(report[0]);
        ASSERT_GT(length, 0);
        said.resize(static_cast<std::size_t>(length));
        const pid_t watcher = std::stoi(said.substr(0, said.find(' ')));
        const fs::path path = said.substr(said.find(' ') + 1);
        EXPECT_TRUE(fs::exists(path / "input" / "workspace-events.json"));
        // The system call itself: this glibc's header declares its wrapper without C linkage.
        const int watcherEnded = static_cast<int>(::syscall(SYS_pidfd_open, watcher, 0));
        ASSERT_GE(watcherEnded, 0);

        const char byte = 1;
        EXPECT_EQ(::write(go[1], &byte, 1), 1);
        ::close(go[1]);
        if (c.end == End::terminate) ::kill(run, SIGTERM);
        if (c.end == End::kill) ::kill(run, SIGKILL);
        if (c.end == End::groupInterrupt) ::kill(-run, SIGINT);
        int status = 0;
        ASSERT_EQ(::waitpid(run, &status, 0), run);
        const bool byItself = c.end == End::exit || c.end == End::quickExit;
        EXPECT_EQ(WIFEXITED(status), byItself) << status;

        // The watcher ends once it has removed the folder; waited for, never slept on.
        pollfd ended{watcherEnded, POLLIN, 0};
        EXPECT_EQ(::poll(&ended, 1, 30'000), 1);
        ::close(watcherEnded);
        EXPECT_FALSE(fs::exists(path));
    }
}

}  // namespace fuzz_run_folder_tests
}  // namespace dovede

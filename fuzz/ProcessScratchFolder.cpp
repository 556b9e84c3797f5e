#include "ProcessScratchFolder.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace dovede::fuzz {

namespace {

// What a terminal or a supervisor sends to a whole group.
constexpr std::array<int, 5> interrupts{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

std::string failure(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// The watcher: waits until every copy of the pipe's other end is closed, then removes the
// folder. It holds nothing else of the watched process's files, so that no reader of the
// process's output waits for it.
[[noreturn]] void watch(int pipeEnd, const std::filesystem::path& folder, const sigset_t& unblocked) {
    // Ignored before they are let through: one sent while the watcher started is dropped.
    for (const int interrupt : interrupts) ::signal(interrupt, SIG_IGN);
    ::pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
    if (pipeEnd > 0) ::close_range(0, static_cast<unsigned>(pipeEnd) - 1, 0);
    ::close_range(static_cast<unsigned>(pipeEnd) + 1, ~0U, 0);
    std::array<char, 64> ignored{};
    while (true) {
        const ssize_t read = ::read(pipeEnd, ignored.data(), ignored.size());
        if (read == 0 || (read < 0 && errno != EINTR)) break;
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    ::_exit(0);
}

}  // namespace

std::expected<ProcessScratchFolder, std::string> ProcessScratchFolder::make(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(failure("mkdtemp"));
    std::filesystem::path folder = pattern;
    // Closed on exec: a program this process starts does not keep the folder alive.
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        const std::string reason = failure("pipe2");
        std::error_code ignored;
        std::filesystem::remove(folder, ignored);
        return std::unexpected(reason);
    }
    // Held back from the moment of the fork until the watcher ignores them; this process
    // takes what came meanwhile once the fork is done.
    sigset_t held;
    sigset_t before;
    ::sigemptyset(&held);
    for (const int interrupt : interrupts) ::sigaddset(&held, interrupt);
    ::pthread_sigmask(SIG_BLOCK, &held, &before);
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(ends[1]);
        watch(ends[0], folder, before);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(ends[0]);
    if (watcher < 0) {
        const std::string reason = failure("fork");
        ::close(ends[1]);
        std::error_code ignored;
        std::filesystem::remove(folder, ignored);
        return std::unexpected(reason);
    }
    return ProcessScratchFolder(std::move(folder), ends[1], watcher);
}

ProcessScratchFolder::ProcessScratchFolder(ProcessScratchFolder&& other) noexcept
    : path_(std::move(other.path_)),
      watched_(std::exchange(other.watched_, -1)),
      watcher_(std::exchange(other.watcher_, -1)) {}

ProcessScratchFolder::~ProcessScratchFolder() {
    if (watched_ < 0) return;
    ::close(watched_);
    // The watcher is this process's child: it is waited for, so the folder is gone (and
    // no finished child left behind) when this returns.
    while (::waitpid(watcher_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace dovede::fuzz

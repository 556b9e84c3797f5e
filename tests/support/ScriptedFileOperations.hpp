#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/support/files/PosixFileOperations.hpp"

namespace dovede::testing {

// The machine's file operations, numbered from 1 as they are called, with one of them made
// to go wrong: it fails with EIO, or it stops the caller at that point by calling `stop`
// (a forked helper process ends there, as if killed). A stopped write may first write half
// of its bytes, as a write cut short by a crash would. Every call also counts the bytes
// written.
class ScriptedFileOperations final : public FileOperations {
    // Runs one numbered step, with the fault if it is this one.
    template <typename Call>
    auto step(const char* name, const std::filesystem::path& path, Call&& call) -> decltype(call()) {
        calls.push_back(name);
        return run(++steps, path, std::forward<Call>(call));
    }

    template <typename Call>
    auto run(std::size_t number, const std::filesystem::path& path, Call&& call) -> decltype(call()) {
        if (number == faultyStep) {
            switch (fault) {
                case Fault::fail: return std::unexpected(PlatformFileError::fromErrno(EIO, "write", path.string()));
                case Fault::stopBefore:
                case Fault::stopHalfway: stop(); break;
                case Fault::stopAfter: {
                    auto result = call();
                    stop();
                    return result;
                }
                case Fault::none: break;
            }
        }
        return call();
    }

public:
    enum class Fault { none, fail, stopBefore, stopHalfway, stopAfter };

    Fault fault = Fault::none;
    std::size_t faultyStep = 0;
    std::function<void()> stop = [] {};
    // Off: flushing is counted as a step but skipped, for tests whose crashes are process
    // kills, which lose nothing the machine already holds.
    bool flushes = true;

    std::size_t steps = 0;
    std::size_t bytesWritten = 0;
    // The name of each call made, in order.
    std::vector<std::string> calls;

    std::expected<Handle, PlatformFileError> open(const std::filesystem::path& path, Mode mode) override {
        return step("open", path, [&] { return real_.open(path, mode); });
    }
    std::expected<std::uint64_t, PlatformFileError> size(const Handle& file) override {
        return step("size", file.path, [&] { return real_.size(file); });
    }
    std::expected<std::string, PlatformFileError> readAt(const Handle& file, std::uint64_t offset,
                                                         std::size_t count) override {
        return step("readAt", file.path, [&] { return real_.readAt(file, offset, count); });
    }
    std::expected<void, PlatformFileError> writeAt(const Handle& file, std::uint64_t offset,
                                                   std::string_view bytes) override {
        const std::size_t number = ++steps;
        calls.push_back("writeAt");
        if (number == faultyStep && fault == Fault::stopHalfway) {
            (void)real_.writeAt(file, offset, bytes.substr(0, bytes.size() / 2));
            stop();
        }
        return run(number, file.path, [&] {
            bytesWritten += bytes.size();
            return real_.writeAt(file, offset, bytes);
        });
    }
    std::expected<void, PlatformFileError> sync(const Handle& file) override {
        return step("sync", file.path, [&] -> std::expected<void, PlatformFileError> {
            if (!flushes) return {};
            return real_.sync(file);
        });
    }
    std::expected<void, PlatformFileError> truncate(const Handle& file, std::uint64_t length) override {
        return step("truncate", file.path, [&] { return real_.truncate(file, length); });
    }
    std::expected<void, PlatformFileError> close(const Handle& file) override {
        // A failed close still releases the descriptor.
        if (steps + 1 == faultyStep && fault == Fault::fail) (void)real_.close(file);
        return step("close", file.path, [&] { return real_.close(file); });
    }
    std::expected<void, PlatformFileError> rename(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) override {
        return step("rename", to, [&] { return real_.rename(from, to); });
    }
    std::expected<void, PlatformFileError> remove(const std::filesystem::path& path) override {
        return step("remove", path, [&] { return real_.remove(path); });
    }
    std::expected<void, PlatformFileError> syncFolder(const std::filesystem::path& folder) override {
        return step("syncFolder", folder, [&] -> std::expected<void, PlatformFileError> {
            if (!flushes) return {};
            return real_.syncFolder(folder);
        });
    }

private:
    PosixFileOperations real_;
};

// Runs `body` in a forked helper process over scripted operations that end the process
// wherever they stop it, as if it were killed there (flushes are skipped: a killed process
// loses nothing the machine already holds). Answers the helper's exit code: 0 when it was
// stopped, otherwise what `body` answered; -1 when it could not run or did not exit.
inline int runInStoppableHelper(const std::function<int(ScriptedFileOperations&)>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ScriptedFileOperations files;
        files.flushes = false;
        files.stop = [] { ::_exit(0); };
        ::_exit(body(files));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace dovede::testing

#pragma once

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace dovede::fuzz {

// A private folder in the temporary folder for what one process writes there, removed when
// the process ends, whichever way it ends: a normal exit, `_Exit` (how a fuzzer stops after
// reporting a timeout, an out-of-memory stop or an interrupt), a crash or a signal nothing
// handles, SIGKILL included. A watching process made with it waits for the end of a pipe
// only this process holds, and removes the folder once that end closes, which the system
// does for a process however it ends; the watcher ignores the interrupts a terminal sends
// to the whole group, so that it outlives the process it watches.
class ProcessScratchFolder {
public:
    // Makes the folder ("<prefix>XXXXXX") and its watcher; the reason when it cannot.
    static std::expected<ProcessScratchFolder, std::string> make(std::string_view prefix);

    ProcessScratchFolder(ProcessScratchFolder&& other) noexcept;
    ProcessScratchFolder& operator=(ProcessScratchFolder&&) = delete;
    ProcessScratchFolder(const ProcessScratchFolder&) = delete;
    ProcessScratchFolder& operator=(const ProcessScratchFolder&) = delete;
    // Ends the watch: the watcher removes the folder, and is waited for.
    ~ProcessScratchFolder();

    const std::filesystem::path& path() const { return path_; }
    // The watching process.
    pid_t watcher() const { return watcher_; }

private:
    ProcessScratchFolder(std::filesystem::path path, int watched, pid_t watcher)
        : path_(std::move(path)), watched_(watched), watcher_(watcher) {}

    std::filesystem::path path_;
    // This process's end of the pipe the watcher waits on.
    int watched_ = -1;
    pid_t watcher_ = -1;
};

}  // namespace dovede::fuzz

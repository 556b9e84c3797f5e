#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace dovede::testing {

// Counts how often a file is written whole into place (created, rewritten or renamed over)
// from now on, by watching its folder. Linux only; the folder must exist.
class FileReplacementCounter {
public:
    explicit FileReplacementCounter(const std::filesystem::path& file)
        : name_(file.filename().string()), descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (descriptor_ >= 0) {
            inotify_add_watch(descriptor_, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
        }
    }
    FileReplacementCounter(const FileReplacementCounter&) = delete;
    FileReplacementCounter& operator=(const FileReplacementCounter&) = delete;
    ~FileReplacementCounter() {
        if (descriptor_ >= 0) close(descriptor_);
    }

    bool isWatching() const { return descriptor_ >= 0; }

    // The replacements seen since the counter was made.
    std::size_t count() {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = read(descriptor_, buffer, sizeof buffer);
            if (length <= 0) break;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                if (event->len > 0 && name_ == event->name) ++count_;
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

private:
    std::string name_;
    int descriptor_;
    std::size_t count_ = 0;
};

}  // namespace dovede::testing

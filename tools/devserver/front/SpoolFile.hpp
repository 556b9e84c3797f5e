#pragma once

#include <cstddef>
#include <filesystem>

namespace dovede::devserver {

// A body being written to disk as it arrives: a file with no name, gone once closed.
class SpoolFile {
public:
    SpoolFile() = default;
    // A new file in the folder; `isOpen` is false when none could be made.
    explicit SpoolFile(const std::filesystem::path& folder);
    SpoolFile(SpoolFile&& other) noexcept;
    SpoolFile& operator=(SpoolFile&& other) noexcept;
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;
    ~SpoolFile();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool append(const char* data, std::size_t size);
    void close();

private:
    int fd_ = -1;
};

}  // namespace dovede::devserver

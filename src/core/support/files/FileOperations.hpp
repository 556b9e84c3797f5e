#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/support/files/PlatformFileError.hpp"

namespace dovede {

// The file system calls of a durable write, one call per step, so that a test can make any
// step fail or stop the process at it and prove that the file survives. The real ones are
// `PosixFileOperations`; failures carry the platform's sentence naming the file.
class FileOperations {
public:
    // An open file, and the path it was opened by (for the sentences of failures).
    struct Handle {
        int descriptor = -1;
        std::filesystem::path path;
    };

    enum class Mode {
        read,
        readWrite,  // an existing file
        replace,    // created, or emptied when it exists, for writing; never through a link
        create,     // created for writing; fails when anything (a file, a link) has the name
    };

    virtual ~FileOperations() = default;

    virtual std::expected<Handle, PlatformFileError> open(const std::filesystem::path& path, Mode mode) = 0;
    virtual std::expected<std::uint64_t, PlatformFileError> size(const Handle& file) = 0;
    // Up to `count` bytes from `offset`; fewer only at the end of the file.
    virtual std::expected<std::string, PlatformFileError> readAt(const Handle& file, std::uint64_t offset,
                                                                 std::size_t count) = 0;
    // Every byte, at `offset`.
    virtual std::expected<void, PlatformFileError> writeAt(const Handle& file, std::uint64_t offset,
                                                           std::string_view bytes) = 0;
    // Returns once the file's content and length are on the disk.
    virtual std::expected<void, PlatformFileError> sync(const Handle& file) = 0;
    virtual std::expected<void, PlatformFileError> truncate(const Handle& file, std::uint64_t length) = 0;
    virtual std::expected<void, PlatformFileError> close(const Handle& file) = 0;
    // Puts `from` in the place of `to` in one step.
    virtual std::expected<void, PlatformFileError> rename(const std::filesystem::path& from,
                                                          const std::filesystem::path& to) = 0;
    // Removes one file; a file that is not there is a success.
    virtual std::expected<void, PlatformFileError> remove(const std::filesystem::path& path) = 0;
    // Returns once the folder's entries (files created, renamed or removed) are on the disk.
    virtual std::expected<void, PlatformFileError> syncFolder(const std::filesystem::path& folder) = 0;
};

}  // namespace dovede

/*
 * Declares the POSIX implementation of the `FileOperations` interface. A caller gets a handle from
 * `open`, passes it to the calls that work on an open file, and ends with `close`; `rename`,
 * `remove` and `syncFolder` take paths instead. All state lies in the handles, which is why one
 * shared instance is enough.
 */
#pragma once

#include <memory>

#include "core/support/files/FileOperations.hpp"

namespace dovede {

// The file operations of this machine: plain POSIX calls, retried when interrupted.
class PosixFileOperations final : public FileOperations {
public:
    // One instance serves every caller: it holds no state.
    static std::shared_ptr<FileOperations> shared();

    std::expected<Handle, PlatformFileError> open(const std::filesystem::path& path, Mode mode) override;
    std::expected<std::uint64_t, PlatformFileError> size(const Handle& file) override;
    // Returns fewer than `count` bytes when the file ends first, and an empty string from its end
    // onwards.
    std::expected<std::string, PlatformFileError> readAt(const Handle& file, std::uint64_t offset,
                                                         std::size_t count) override;
    std::expected<void, PlatformFileError> writeAt(const Handle& file, std::uint64_t offset,
                                                   std::string_view bytes) override;
    std::expected<void, PlatformFileError> sync(const Handle& file) override;
    std::expected<void, PlatformFileError> truncate(const Handle& file, std::uint64_t length) override;
    // The handle must not be used again, even after a failure: the system may give its descriptor
    // number to another file.
    std::expected<void, PlatformFileError> close(const Handle& file) override;
    std::expected<void, PlatformFileError> rename(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) override;
    std::expected<void, PlatformFileError> remove(const std::filesystem::path& path) override;
    std::expected<void, PlatformFileError> syncFolder(const std::filesystem::path& folder) override;
};

}  // namespace dovede

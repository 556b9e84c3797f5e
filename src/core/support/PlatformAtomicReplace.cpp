#include "core/support/PlatformAtomicReplace.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace dovede::PlatformAtomicReplace {

namespace {

std::unexpected<PlatformFileError> failure(const std::string& action, const std::filesystem::path& path) {
    return std::unexpected(PlatformFileError::fromErrno(errno, action, path.string()));
}

// Writes every byte, retrying short writes and interrupted calls.
bool writeAll(int fd, std::string_view bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. The replacement has already happened when this runs, so
// a failure here is not reported: the new content is in place for every reader.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path temporaryPath(const std::filesystem::path& target) {
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    return target.parent_path() / name;
}

std::expected<void, PlatformFileError> write(std::string_view bytes, const std::filesystem::path& to) {
    return writeThrough(bytes, temporaryPath(to), to);
}

std::expected<void, PlatformFileError> writeThrough(std::string_view bytes, const std::filesystem::path& temporary,
                                                    const std::filesystem::path& to) {
    // Never through a link left at the temporary name: it would lead the bytes elsewhere.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return failure("write", temporary);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        auto error = failure("write", temporary);
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0) return failure("write", temporary);

    // rename() swaps the new file in whether or not a target exists, and keeps no backup.
    if (::rename(temporary.c_str(), to.c_str()) != 0) return failure("replace", to);
    syncFolder(to.parent_path());
    return {};
}

}  // namespace dovede::PlatformAtomicReplace

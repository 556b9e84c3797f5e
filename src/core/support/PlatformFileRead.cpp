#include "core/support/PlatformFileRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dovede::PlatformFileRead {
namespace {

std::string byteLimitText(std::uint64_t bytes) {
    if (bytes >= (std::uint64_t{1} << 30) && bytes % (std::uint64_t{1} << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (std::uint64_t{1} << 20) && bytes % (std::uint64_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

PlatformFileError tooLarge(const std::filesystem::path& path, std::uint64_t maximumBytes) {
    return PlatformFileError::refused(EFBIG, "read", path.string(),
                                      "it is larger than the limit of " + byteLimitText(maximumBytes));
}

}  // namespace

std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path, std::uint64_t maximumBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever. It
    // changes nothing for a regular file, the only kind read further.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP) {
            return std::unexpected(PlatformFileError::refused(ELOOP, "open", path.string(), "it is a symbolic link"));
        }
        return std::unexpected(PlatformFileError::fromErrno(errno, "open", path.string()));
    }
    auto fail = [&](PlatformFileError error) {
        ::close(fd);
        return std::unexpected(std::move(error));
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(PlatformFileError::fromErrno(errno, "read", path.string()));
    if (S_ISDIR(info.st_mode)) return fail(PlatformFileError::fromErrno(EISDIR, "read", path.string()));
    if (!S_ISREG(info.st_mode)) {
        return fail(PlatformFileError::refused(EINVAL, "read", path.string(), "it is not a regular file"));
    }
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) > maximumBytes) {
        return fail(tooLarge(path, maximumBytes));
    }
    // The size the file claims is only checked, never reserved: the bytes are counted as
    // they arrive, and a file that grows while it is read is refused at the limit.
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(PlatformFileError::fromErrno(errno, "read", path.string()));
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maximumBytes) return fail(tooLarge(path, maximumBytes));
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace dovede::PlatformFileRead

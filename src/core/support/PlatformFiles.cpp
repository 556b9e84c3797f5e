#include "core/support/PlatformFiles.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "core/support/PlatformAtomicReplace.hpp"
#include "core/support/Uuid.hpp"

namespace dovede::PlatformFiles {

bool exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(PlatformFileError::fromErrno(errno, "read", path.string()));
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            auto error = PlatformFileError::fromErrno(errno, "read", path.string());
            ::close(fd);
            return std::unexpected(error);
        }
        if (count == 0) break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return content;
}

std::expected<void, PlatformFileError> createFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return std::unexpected(PlatformFileError::fromErrno(error.value(), "create the folder", folder.string()));
    return {};
}

std::expected<void, PlatformFileError> removeFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return std::unexpected(PlatformFileError::fromErrno(errno, "remove", path.string()));
    return {};
}

std::expected<void, PlatformFileError> writeAtomically(std::string_view bytes, const std::filesystem::path& path) {
    // A private auxiliary name per write: two writes never share one, and a failed write
    // leaves nothing behind.
    std::string name = ".";
    name += path.filename().string();
    name += ".";
    name += UUID::random().lowercaseString();
    const auto auxiliary = path.parent_path() / name;
    auto written = PlatformAtomicReplace::writeThrough(bytes, auxiliary, path);
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(auxiliary, ignored);
    }
    return written;
}

}  // namespace dovede::PlatformFiles

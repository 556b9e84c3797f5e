#include "core/support/files/OwnFileLink.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace dovede::OwnFileLink {

std::optional<std::filesystem::path> target(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return std::nullopt;
    auto resolved = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;
    // The resolved path names no link any more: what it names is checked as it is.
    struct stat status {};
    if (::lstat(resolved.c_str(), &status) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return std::nullopt;
    return resolved;
}

}  // namespace dovede::OwnFileLink

#include "core/support/files/PlatformFiles.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include "core/support/files/PlatformAtomicReplace.hpp"
#include "core/support/files/PlatformFileRead.hpp"

namespace dovede::PlatformFiles {

bool exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path) {
    return PlatformFileRead::readAll(path);
}

std::optional<std::filesystem::path> firstLinkBelow(const std::filesystem::path& root,
                                                    const std::filesystem::path& path) {
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
    if (relative.empty() || relative == ".") return std::nullopt;
    if (*relative.begin() == "..") return std::nullopt;
    std::filesystem::path walked = root;
    for (const auto& component : relative) {
        walked /= component;
        struct stat info {};
        if (::lstat(walked.c_str(), &info) != 0) return std::nullopt;
        if (S_ISLNK(info.st_mode)) return walked;
    }
    return std::nullopt;
}

PlatformFileError linkRefusal(const std::filesystem::path& link) {
    return PlatformFileError::refused(ELOOP, "open", link.string(), "it is a symbolic link inside the data folder");
}

bool isRealFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

bool isRealFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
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
    return PlatformAtomicReplace::write(bytes, path);
}

}  // namespace dovede::PlatformFiles

/*
 * Path checks and whole-file operations built from POSIX calls, `std::filesystem`, and the read
 * and replace modules it forwards to. The checks look at the entry itself and not at what a link
 * leads to. Each check describes the moment it ran and holds nothing open, so a caller runs it
 * just before the operation that depends on it.
 */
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
    // A dangling link counts as existing, since its target is not looked up.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path) {
    return PlatformFileRead::readAll(path);
}

std::optional<std::filesystem::path> firstLinkBelow(const std::filesystem::path& root,
                                                    const std::filesystem::path& path) {
    // Both paths are compared as text, without touching the disk: root "/d" and path "/d/a/../b"
    // give "b", so "a" is never examined.
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
    if (relative.empty() || relative == ".") return std::nullopt;
    if (*relative.begin() == "..") return std::nullopt;
    std::filesystem::path walked = root;
    // Every prefix below the root is tested in turn, because `lstat` spares only the last
    // component from being followed.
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
    // Each missing folder is made 0700 (the account's alone), whatever the process umask
    // allows; folders that exist are left as they are.
    std::filesystem::path walked;
    // For "/a/b" the root "/" is skipped, then "/a" and "/a/b" are made in that order. A trailing
    // slash yields an empty component, skipped as well.
    for (const auto& component : folder.lexically_normal()) {
        walked /= component;
        if (component.empty() || walked == walked.root_path()) continue;
        if (::mkdir(walked.c_str(), S_IRWXU) == 0 || errno == EEXIST) continue;
        return std::unexpected(PlatformFileError::fromErrno(errno, "create the folder", folder.string()));
    }
    // EEXIST is also what `mkdir` reports for a plain file, so the end result is checked; a link
    // to a folder passes.
    if (!std::filesystem::is_directory(folder)) {
        return std::unexpected(PlatformFileError::fromErrno(ENOTDIR, "create the folder", folder.string()));
    }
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

#include "core/support/files/PlatformAtomicReplace.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/support/identity/Uuid.hpp"

namespace dovede::PlatformAtomicReplace {

namespace {

constexpr std::string_view suffix = ".tmp";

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

bool isLowercaseUUID(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// "." + a name of at least one character + ".tmp".
bool isFixedTemporaryName(std::string_view filename) {
    return filename.size() > 1 + 1 + suffix.size() && filename.starts_with('.') && filename.ends_with(suffix);
}

}  // namespace

std::filesystem::path temporaryPath(const std::filesystem::path& target) {
    std::string name = ".";
    name += target.filename().string();
    name += suffix;
    return target.parent_path() / name;
}

std::filesystem::path uniqueTemporaryPath(const std::filesystem::path& target) {
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += UUID::random().lowercaseString();
    name += suffix;
    return target.parent_path() / name;
}

bool isUniqueTemporaryName(std::string_view filename) {
    if (filename.ends_with(suffix)) filename.remove_suffix(suffix.size());
    // "." + at least one character of the target's name + "." + the UUID.
    constexpr std::size_t uuidLength = 36;
    if (filename.size() < 1 + 1 + 1 + uuidLength || !filename.starts_with('.')) return false;
    const std::string_view uuid = filename.substr(filename.size() - uuidLength);
    return filename[filename.size() - uuidLength - 1] == '.' && isLowercaseUUID(uuid);
}

std::expected<void, PlatformFileError> write(std::string_view bytes, const std::filesystem::path& to) {
    return writeThrough(bytes, uniqueTemporaryPath(to), to);
}

std::expected<void, PlatformFileError> writeThrough(std::string_view bytes, const std::filesystem::path& temporary,
                                                    const std::filesystem::path& to) {
    // A new file or nothing: never another writer's temporary file, never through a link.
    // It is the account's own from the start (0600), whatever the process umask allows.
    int fd = -1;
    do {
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failure("write", temporary);

    // From here on the temporary file is ours, and a failure takes it away again, so that a
    // full disk is not kept full by the bytes that did not fit.
    auto abandon = [&](std::unexpected<PlatformFileError> error) {
        ::unlink(temporary.c_str());
        return error;
    };
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        auto error = failure("write", temporary);
        ::close(fd);
        return abandon(std::move(error));
    }
    if (::close(fd) != 0) return abandon(failure("write", temporary));

    // rename() swaps the new file in whether or not a target exists, and keeps no backup.
    if (::rename(temporary.c_str(), to.c_str()) != 0) return abandon(failure("replace", to));
    syncFolder(to.parent_path());
    return {};
}

std::vector<std::string> removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& kept) {
    std::vector<std::string> removed;
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (folderDescriptor < 0) return removed;
    DIR* entries = ::fdopendir(folderDescriptor);
    if (entries == nullptr) {
        ::close(folderDescriptor);
        return removed;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (!isUniqueTemporaryName(name) &&
            (!isFixedTemporaryName(name) || std::find(kept.begin(), kept.end(), name) != kept.end())) {
            continue;
        }
        // Looked at and removed relative to the opened folder: a link swapped in for the
        // folder meanwhile cannot lead the removal elsewhere.
        struct stat status {};
        if (::fstatat(folderDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode)) continue;
        if (::unlinkat(folderDescriptor, entry->d_name, 0) == 0) removed.emplace_back(name);
    }
    ::closedir(entries);
    return removed;
}

}  // namespace dovede::PlatformAtomicReplace

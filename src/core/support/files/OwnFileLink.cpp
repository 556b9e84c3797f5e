#include "core/support/files/OwnFileLink.hpp"

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <deque>
#include <system_error>

namespace dovede::OwnFileLink {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one path before it gives up.
constexpr int maximumLinks = 40;

// File systems whose regular files are the kernel's views of processes, devices and its own
// state (the process folder, the system folder and their kin), never a person's file.
constexpr std::array<std::uint64_t, 13> kernelFileSystems{
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x62656570,  // configfs
    0xcafe4a11,  // bpf
    0x6165676c,  // pstore
    0xde5e81e4,  // efivarfs
    0xf97cff8c,  // selinuxfs
    0x42494e4d,  // binfmt_misc
};

bool belongsToUserOrRoot(const struct stat& status, uid_t user) { return status.st_uid == user || status.st_uid == 0; }

// A folder nobody but its owner can change the entries of: not writable by its group or by
// others, or sticky, where only an entry's owner renames or removes it.
bool folderMayBePassed(const struct stat& status, uid_t user) {
    if (!S_ISDIR(status.st_mode) || !belongsToUserOrRoot(status, user)) return false;
    return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (status.st_mode & S_ISVTX) != 0;
}

bool isKernelFile(const fs::path& path) {
    struct statfs system {};
    if (::statfs(path.c_str(), &system) != 0) return true;
    const auto type = static_cast<std::uint64_t>(static_cast<std::uint32_t>(system.f_type));
    for (const std::uint64_t kernel : kernelFileSystems) {
        if (type == kernel) return true;
    }
    return false;
}

// The names of a path in order, without the root.
void prependNames(std::deque<fs::path>& pending, const fs::path& path) {
    std::deque<fs::path> names;
    for (const auto& name : path.relative_path()) names.push_back(name);
    pending.insert(pending.begin(), names.begin(), names.end());
}

// Where a walk of a way from the root ended.
enum class Reached {
    // At something the rule refuses: a link or folder another account could have laid or
    // changed, a chain too long, a file standing where a folder should.
    refused,
    // At a name that is not there; everything before it passed.
    missing,
    // At a folder that passed, the way's last name.
    folder,
    // At the way's last name, neither link nor folder (`status` says what it is).
    other,
};

struct Walk {
    Reached reached = Reached::refused;
    fs::path at;
    struct stat status {};
};

// Walks the way of `absolute` name by name from the root, as the system would, checking each
// link and folder before anything is read through it.
Walk walk(const fs::path& absolute, uid_t user) {
    Walk result;
    fs::path current = "/";
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !folderMayBePassed(status, user)) return result;
    std::deque<fs::path> pending;
    prependNames(pending, absolute);
    int links = 0;
    std::error_code error;
    while (!pending.empty()) {
        const fs::path name = pending.front();
        pending.pop_front();
        if (name.empty() || name == ".") continue;
        // Every folder already passed was checked on the way in, its parent included.
        if (name == "..") {
            current = current.parent_path();
            continue;
        }
        const fs::path next = current / name;
        if (::lstat(next.c_str(), &status) != 0) {
            result.reached = Reached::missing;
            result.at = next;
            return result;
        }
        if (S_ISLNK(status.st_mode)) {
            if (!belongsToUserOrRoot(status, user) || ++links > maximumLinks) return result;
            const fs::path ledTo = fs::read_symlink(next, error);
            if (error || ledTo.empty()) return result;
            if (ledTo.is_absolute()) current = "/";
            prependNames(pending, ledTo);
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            if (!folderMayBePassed(status, user)) return result;
            current = next;
            continue;
        }
        // Something other than a folder on the way is no way.
        if (!pending.empty()) return result;
        result.reached = Reached::other;
        result.at = next;
        result.status = status;
        return result;
    }
    result.reached = Reached::folder;
    result.at = current;
    return result;
}

std::optional<fs::path> absoluteOf(const fs::path& path) {
    if (path.is_absolute()) return path;
    std::error_code error;
    fs::path absolute = fs::current_path(error) / path;
    if (error) return std::nullopt;
    return absolute;
}

// Whether a symbolic link stands at any name of `absolute`, from the root down, up to the
// first name that is not there.
bool linkOnWay(const fs::path& absolute) {
    fs::path current = "/";
    struct stat status {};
    for (const auto& name : absolute.relative_path()) {
        current /= name;
        if (::lstat(current.c_str(), &status) != 0) return false;
        if (S_ISLNK(status.st_mode)) return true;
    }
    return false;
}

}  // namespace

std::optional<fs::path> target(const fs::path& path, uid_t user) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return std::nullopt;
    const auto absolute = absoluteOf(path);
    if (!absolute) return std::nullopt;
    const Walk reached = walk(*absolute, user);
    if (reached.reached != Reached::other) return std::nullopt;
    if (!S_ISREG(reached.status.st_mode) || reached.status.st_uid != user) return std::nullopt;
    if (isKernelFile(reached.at)) return std::nullopt;
    return reached.at;
}

bool wayMayBeTaken(const fs::path& path, uid_t user) {
    const auto absolute = absoluteOf(path);
    if (!absolute) return false;
    const fs::path folder = absolute->parent_path();
    if (!linkOnWay(folder)) return true;
    const Reached reached = walk(folder, user).reached;
    return reached == Reached::folder || reached == Reached::missing;
}

bool wayMayBeTaken(const fs::path& path) { return wayMayBeTaken(path, ::geteuid()); }

std::optional<fs::path> target(const fs::path& path) { return target(path, ::geteuid()); }

}  // namespace dovede::OwnFileLink

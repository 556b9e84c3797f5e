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

}  // namespace

std::optional<fs::path> target(const fs::path& path, uid_t user) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return std::nullopt;
    const fs::path absolute = path.is_absolute() ? path : fs::current_path(error) / path;
    if (error) return std::nullopt;

    // Walks the way name by name from the root, as the system would, checking each entry
    // before anything is read through it.
    fs::path current = "/";
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !folderMayBePassed(status, user)) return std::nullopt;
    std::deque<fs::path> pending;
    prependNames(pending, absolute);
    int links = 0;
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
        if (::lstat(next.c_str(), &status) != 0) return std::nullopt;
        if (S_ISLNK(status.st_mode)) {
            if (!belongsToUserOrRoot(status, user) || ++links > maximumLinks) return std::nullopt;
            const fs::path ledTo = fs::read_symlink(next, error);
            if (error || ledTo.empty()) return std::nullopt;
            if (ledTo.is_absolute()) current = "/";
            prependNames(pending, ledTo);
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            // A folder at the end of the way is no file.
            if (pending.empty() || !folderMayBePassed(status, user)) return std::nullopt;
            current = next;
            continue;
        }
        if (!pending.empty() || !S_ISREG(status.st_mode) || status.st_uid != user) return std::nullopt;
        if (isKernelFile(next)) return std::nullopt;
        return next;
    }
    return std::nullopt;
}

std::optional<fs::path> target(const fs::path& path) { return target(path, ::geteuid()); }

}  // namespace dovede::OwnFileLink

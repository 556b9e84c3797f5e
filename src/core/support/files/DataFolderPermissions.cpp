#include "core/support/files/DataFolderPermissions.hpp"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace dovede::DataFolderPermissions {

namespace {

// Opens the entry itself, never a link's target below the top, and without waiting on a
// FIFO; the mode is changed through the descriptor, so what was checked is what is changed.
void tightenEntry(int parent, const char* name, int depth) {
    // Deeper than any layout the application makes: a loop of bind mounts ends here.
    constexpr int deepest = 64;
    int fd = -1;
    do {
        // The folder itself may be reached through a link the person made; below it, no link
        // is followed.
        fd = ::openat(parent, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (depth > 0 ? O_NOFOLLOW : 0));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return;
    }
    if (S_ISREG(status.st_mode)) {
        if ((status.st_mode & 07777) != fileMode) (void)::fchmod(fd, fileMode);
        ::close(fd);
        return;
    }
    if (!S_ISDIR(status.st_mode)) {
        ::close(fd);
        return;
    }
    if ((status.st_mode & 07777) != folderMode) (void)::fchmod(fd, folderMode);
    if (depth >= deepest) {
        ::close(fd);
        return;
    }
    DIR* entries = ::fdopendir(fd);
    if (entries == nullptr) {
        ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") names.push_back(entryName);
    }
    for (const auto& entryName : names) tightenEntry(::dirfd(entries), entryName.c_str(), depth + 1);
    ::closedir(entries);
}

}  // namespace

void tighten(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    tightenEntry(AT_FDCWD, folder.c_str(), 0);
}

}  // namespace dovede::DataFolderPermissions

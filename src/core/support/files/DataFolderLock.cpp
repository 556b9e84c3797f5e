#include "core/support/files/DataFolderLock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "core/support/files/PlatformFiles.hpp"

namespace dovede {

std::expected<DataFolderLock, PlatformFileError> DataFolderLock::acquire(const std::filesystem::path& folder) {
    if (auto created = PlatformFiles::createFolder(folder); !created) return std::unexpected(created.error());
    const std::filesystem::path path = folder / fileName;
    int descriptor = -1;
    do {
        // Never through a link planted at the lock file's name.
        descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return std::unexpected(PlatformFileError::fromErrno(errno, "open", path.string()));
    // flock, not fcntl: its lock belongs to this open file, so a second store of the same
    // process is refused as well, and it is released whenever the descriptor is closed.
    int locked = 0;
    do {
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int code = errno;
        ::close(descriptor);
        if (code == EWOULDBLOCK) return std::unexpected(alreadyInUse(folder));
        return std::unexpected(PlatformFileError::fromErrno(code, "lock", path.string()));
    }
    return DataFolderLock(descriptor, folder);
}

PlatformFileError DataFolderLock::alreadyInUse(const std::filesystem::path& folder) {
    return PlatformFileError{EWOULDBLOCK, "Dovede is already using the data folder \u201c" + folder.string() +
                                              "\u201d in another window or program."};
}

DataFolderLock::DataFolderLock(int descriptor, std::filesystem::path folder)
    : descriptor_(descriptor), folder_(std::move(folder)) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), folder_(std::move(other.folder_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        folder_ = std::move(other.folder_);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace dovede

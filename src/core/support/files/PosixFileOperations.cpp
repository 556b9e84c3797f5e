/*
 * Carries out file operations on descriptors, giving every failure as a value that names the path
 * concerned. `open` makes a handle that pairs the descriptor with its path, and the other handle
 * calls use that path only for their error text. Reads and writes take explicit offsets, so no
 * file position is shared between calls. Written bytes are only asked onto the disk by `sync`, and
 * a changed folder entry by `syncFolder`; neither happens by itself.
 */
#include "core/support/files/PosixFileOperations.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dovede {
namespace {

// Takes errno as it stands, so it must be called directly after the failed call, before anything
// else can change it.
std::unexpected<PlatformFileError> failure(const std::string& action, const std::filesystem::path& path) {
    return std::unexpected(PlatformFileError::fromErrno(errno, action, path.string()));
}

}  // namespace

std::shared_ptr<FileOperations> PosixFileOperations::shared() {
    static const std::shared_ptr<FileOperations> instance = std::make_shared<PosixFileOperations>();
    return instance;
}

std::expected<FileOperations::Handle, PlatformFileError> PosixFileOperations::open(const std::filesystem::path& path,
                                                                                   Mode mode) {
    int flags = O_CLOEXEC;
    // `replace` empties a file that is already there, while `create` fails with EEXIST and leaves
    // it untouched. Both refuse a link as the last component; `readWrite` needs an existing file.
    switch (mode) {
        case Mode::read: flags |= O_RDONLY; break;
        case Mode::readWrite: flags |= O_RDWR; break;
        case Mode::replace: flags |= O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW; break;
        case Mode::create: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    }
    int descriptor = -1;
    do {
        // A file this creates belongs to the account alone.
        descriptor = ::open(path.c_str(), flags, 0600);
    } while (descriptor < 0 && errno == EINTR);
    // Every mode except `read` reports its failure as one of writing.
    if (descriptor < 0) return failure(mode == Mode::read ? "open" : "write", path);
    return Handle{descriptor, path};
}

std::expected<std::uint64_t, PlatformFileError> PosixFileOperations::size(const Handle& file) {
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0) return failure("read", file.path);
    // A folder can be opened read-only, so it is turned away here, before its size is taken for a
    // file's length.
    if (S_ISDIR(status.st_mode)) return std::unexpected(PlatformFileError::fromErrno(EISDIR, "read", file.path.string()));
    return static_cast<std::uint64_t>(status.st_size);
}

std::expected<std::string, PlatformFileError> PosixFileOperations::readAt(const Handle& file, std::uint64_t offset,
                                                                          std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        // One `pread` may bring less than asked. With count 10 and offset 100, a first read of 4
        // makes the next one ask for 6 bytes at 104.
        const ssize_t read = ::pread(file.descriptor, bytes.data() + done, count - done,
                                     static_cast<off_t>(offset + done));
        if (read < 0) {
            if (errno == EINTR) continue;
            return failure("read", file.path);
        }
        // The end of the file is no failure: the result is cut to the bytes that arrived, so
        // callers compare its size with `count`.
        if (read == 0) break;
        done += static_cast<std::size_t>(read);
    }
    bytes.resize(done);
    return bytes;
}

std::expected<void, PlatformFileError> PosixFileOperations::writeAt(const Handle& file, std::uint64_t offset,
                                                                    std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A short write goes on where it stopped. After a failure the bytes already written stay
        // in the file, so the range may be partly new. Empty `bytes` makes no system call.
        const ssize_t written = ::pwrite(file.descriptor, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(offset + done));
        if (written < 0) {
            if (errno == EINTR) continue;
            return failure("write", file.path);
        }
        done += static_cast<std::size_t>(written);
    }
    return {};
}

std::expected<void, PlatformFileError> PosixFileOperations::sync(const Handle& file) {
    if (::fsync(file.descriptor) != 0) return failure("write", file.path);
    return {};
}

std::expected<void, PlatformFileError> PosixFileOperations::truncate(const Handle& file, std::uint64_t length) {
    int result = 0;
    do {
        // A length beyond the present end extends the file with zero bytes.
        result = ::ftruncate(file.descriptor, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    if (result != 0) return failure("write", file.path);
    return {};
}

std::expected<void, PlatformFileError> PosixFileOperations::close(const Handle& file) {
    // The descriptor is released even when close reports an error; it is never retried.
    if (::close(file.descriptor) != 0) return failure("write", file.path);
    return {};
}

std::expected<void, PlatformFileError> PosixFileOperations::rename(const std::filesystem::path& from,
                                                                   const std::filesystem::path& to) {
    // An existing file at `to` is replaced in one step, and both paths must be on the same file
    // system. The error names the target only.
    if (::rename(from.c_str(), to.c_str()) != 0) return failure("replace", to);
    return {};
}

std::expected<void, PlatformFileError> PosixFileOperations::remove(const std::filesystem::path& path) {
    // A file already gone counts as removed, so a cleanup can be repeated.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failure("remove", path);
    return {};
}

std::expected<void, PlatformFileError> PosixFileOperations::syncFolder(const std::filesystem::path& folder) {
    // The parent path of a bare file name such as "log" is empty, which stands for the current
    // folder.
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(".") : folder;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return failure("open", path);
    const bool synced = ::fsync(descriptor) == 0;
    // Saved before the descriptor is closed, since that call may overwrite errno.
    const int code = errno;
    ::close(descriptor);
    if (!synced) return std::unexpected(PlatformFileError::fromErrno(code, "write", path.string()));
    return {};
}

}  // namespace dovede

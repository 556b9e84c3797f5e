#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "core/support/files/AttachmentPathComponentSanitizer.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"
#include "core/support/files/PlatformFiles.hpp"

namespace dovede {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view fallbackFolderName = "attachment-blob";

std::unexpected<AttachmentBlobStoreFailure> refusal(AttachmentBlobStoreError error) {
    return std::unexpected(AttachmentBlobStoreFailure(std::move(error)));
}

std::unexpected<AttachmentBlobStoreFailure> platformFailure(int code, const std::string& action,
                                                            const fs::path& path) {
    return std::unexpected(AttachmentBlobStoreFailure(PlatformFileError::fromErrno(code, action, path.string())));
}

// Removes whatever stands at `path`: a file, a link (never what it points to) or a folder
// with its content. Nothing there is no failure.
std::expected<void, AttachmentBlobStoreFailure> removeItem(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error) return platformFailure(error.value(), "remove", path);
    return {};
}

// The size of the picked file from its metadata, read before any byte is copied.
std::expected<std::int64_t, AttachmentBlobStoreFailure> measure(const fs::path& source) {
    std::error_code error;
    const auto size = fs::file_size(source, error);
    if (error) return platformFailure(error.value(), "read", source);
    return static_cast<std::int64_t>(size);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, reporting whether the close succeeded.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies the source into a new staging file and flushes it. The staging file is created
// afresh and never through a link. The limit is checked again while copying, so a file
// that grew after it was measured is refused rather than copied whole.
std::expected<std::int64_t, AttachmentBlobStoreFailure> copyToStaging(const fs::path& source, const fs::path& staging,
                                                                      std::int64_t maximumByteSize) {
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return platformFailure(errno, "read", source);
    FileDescriptor out(::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid()) return platformFailure(errno, "write", staging);

    // From here on the staging file is this copy's: a failure takes it away again, so that
    // a copy that ran out of disk space does not keep the space it took.
    auto abandon = [&](std::unexpected<AttachmentBlobStoreFailure> failure) {
        out.close();
        std::error_code ignored;
        fs::remove(staging, ignored);
        return failure;
    };
    std::int64_t copied = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t count = ::read(in.get(), buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return abandon(platformFailure(errno, "read", source));
        }
        if (count == 0) break;
        copied += count;
        if (copied > maximumByteSize) return abandon(refusal(AttachmentBlobStoreError::fileTooLarge(copied, maximumByteSize)));
        if (!writeAll(out.get(), buffer.data(), static_cast<std::size_t>(count)))
            return abandon(platformFailure(errno, "write", staging));
    }
    if (::fsync(out.get()) != 0) return abandon(platformFailure(errno, "write", staging));
    if (!out.close()) return abandon(platformFailure(errno, "write", staging));
    return copied;
}

}  // namespace

LocalAttachmentBlobStore::LocalAttachmentBlobStore(fs::path rootDirectory, std::int64_t maximumByteSize)
    : rootDirectory(std::move(rootDirectory)), maximumByteSize(maximumByteSize) {}

std::string LocalAttachmentBlobStore::folderName(const AttachmentBlobID& blobID) {
    return AttachmentPathComponentSanitizer::sanitized(blobID.rawValue).value_or(std::string(fallbackFolderName));
}

fs::path LocalAttachmentBlobStore::blobFolder(const AttachmentBlobID& blobID) const {
    return rootDirectory / folderName(blobID);
}

std::expected<void, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::checkRoot() const {
    // The root itself is checked like everything below it: a link there would lead every
    // blob outside the data folder.
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(rootDirectory, error))) {
        return std::unexpected(AttachmentBlobStoreFailure(PlatformFiles::linkRefusal(rootDirectory)));
    }
    return {};
}

std::optional<fs::path> LocalAttachmentBlobStore::existingFile(const AttachmentBlobID& blobID,
                                                               const std::string& sanitisedName) const {
    if (!checkRoot()) return std::nullopt;
    const auto folder = blobFolder(blobID);
    if (!PlatformFiles::isRealFolder(folder)) return std::nullopt;
    auto file = folder / sanitisedName;
    if (!PlatformFiles::isRealFile(file)) return std::nullopt;
    return file;
}

std::expected<fs::path, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::prepareWrite(
    const AttachmentBlobID& blobID, const std::string& sanitisedName) const {
    if (auto root = checkRoot(); !root) return std::unexpected(root.error());
    const auto folder = blobFolder(blobID);
    if (auto created = PlatformFiles::createFolder(folder); !created) return std::unexpected(created.error());
    // A link in the root under the blob's folder name would lead the write elsewhere.
    if (!PlatformFiles::isRealFolder(folder)) return platformFailure(ENOTDIR, "create the folder", folder);
    const auto staging = PlatformAtomicReplace::temporaryPath(folder / sanitisedName);
    if (auto removed = removeItem(staging); !removed) return std::unexpected(removed.error());
    return staging;
}

std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::stageImport(
    const fs::path& source, const AttachmentBlobID& blobID, std::string_view filename) const {
    const auto name = AttachmentPathComponentSanitizer::sanitized(filename);
    if (!name) return refusal(AttachmentBlobStoreError::emptyFilename());
    const auto size = measure(source);
    if (!size) return std::unexpected(size.error());
    if (*size > maximumByteSize) return refusal(AttachmentBlobStoreError::fileTooLarge(*size, maximumByteSize));

    const auto staging = prepareWrite(blobID, *name);
    if (!staging) return std::unexpected(staging.error());
    const auto copied = copyToStaging(source, *staging, maximumByteSize);
    if (!copied) return std::unexpected(copied.error());
    // A rename inside one folder: readers see the previous file or the new one, and a link
    // standing at the file's name is replaced, never followed.
    const auto file = blobFolder(blobID) / *name;
    if (::rename(staging->c_str(), file.c_str()) != 0) {
        auto failure = platformFailure(errno, "replace", file);
        std::error_code ignored;
        fs::remove(*staging, ignored);
        return failure;
    }
    return StoredAttachmentBlob{blobID, *name, file, *copied};
}

std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::storeDownloadedData(
    std::string_view bytes, const AttachmentBlobID& blobID, std::string_view filename,
    std::int64_t expectedByteSize) const {
    const auto name = AttachmentPathComponentSanitizer::sanitized(filename);
    if (!name) return refusal(AttachmentBlobStoreError::emptyFilename());
    if (bytes.empty()) return refusal(AttachmentBlobStoreError::emptyDownloadedBlob());
    const auto actual = static_cast<std::int64_t>(bytes.size());
    if (actual != expectedByteSize)
        return refusal(AttachmentBlobStoreError::downloadedBlobSizeMismatch(expectedByteSize, actual));
    if (expectedByteSize > maximumByteSize)
        return refusal(AttachmentBlobStoreError::fileTooLarge(expectedByteSize, maximumByteSize));

    const auto staging = prepareWrite(blobID, *name);
    if (!staging) return std::unexpected(staging.error());
    const auto file = blobFolder(blobID) / *name;
    if (auto written = PlatformAtomicReplace::writeThrough(bytes, *staging, file); !written)
        return std::unexpected(written.error());
    // A fetched file is this account's alone and never runs, whatever it holds.
    std::error_code ignored;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ignored);
    return StoredAttachmentBlob{blobID, *name, file, expectedByteSize};
}

std::expected<fs::path, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::prepareDownload(
    const AttachmentBlobID& blobID, std::string_view filename) const {
    const auto name = AttachmentPathComponentSanitizer::sanitized(filename);
    if (!name) return refusal(AttachmentBlobStoreError::emptyFilename());
    if (auto root = checkRoot(); !root) return std::unexpected(root.error());
    const auto folder = blobFolder(blobID);
    if (auto created = PlatformFiles::createFolder(folder); !created) return std::unexpected(created.error());
    if (!PlatformFiles::isRealFolder(folder)) return platformFailure(ENOTDIR, "create the folder", folder);
    // A name of its own: two downloads of one file never write into each other's bytes.
    return PlatformAtomicReplace::uniqueTemporaryPath(folder / *name);
}

std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::commitDownload(
    const fs::path& written, const AttachmentBlobID& blobID, std::string_view filename,
    std::int64_t expectedByteSize) const {
    // Whatever goes wrong, the written copy goes: it is never the stored file.
    auto abandon = [&](std::unexpected<AttachmentBlobStoreFailure> failure) {
        discardDownload(written);
        return failure;
    };
    const auto name = AttachmentPathComponentSanitizer::sanitized(filename);
    const auto folder = blobFolder(blobID);
    // Only a copy this store named for this blob is moved into place; any other path is
    // not the store's to move or remove.
    if (written.parent_path() != folder || !PlatformAtomicReplace::isUniqueTemporaryName(written.filename().string())) {
        return platformFailure(EINVAL, "replace", written);
    }
    if (!name) return abandon(refusal(AttachmentBlobStoreError::emptyFilename()));
    if (auto root = checkRoot(); !root) return abandon(std::unexpected(root.error()));
    if (!PlatformFiles::isRealFolder(folder)) return abandon(platformFailure(ENOTDIR, "replace", folder));
    FileDescriptor copy(::open(written.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!copy.valid()) return abandon(platformFailure(errno, "read", written));
    struct stat measured {};
    if (::fstat(copy.get(), &measured) != 0) return abandon(platformFailure(errno, "read", written));
    if (!S_ISREG(measured.st_mode)) return abandon(platformFailure(EINVAL, "read", written));
    const auto actual = static_cast<std::int64_t>(measured.st_size);
    if (actual == 0) return abandon(refusal(AttachmentBlobStoreError::emptyDownloadedBlob()));
    if (actual != expectedByteSize)
        return abandon(refusal(AttachmentBlobStoreError::downloadedBlobSizeMismatch(expectedByteSize, actual)));
    if (expectedByteSize > maximumByteSize)
        return abandon(refusal(AttachmentBlobStoreError::fileTooLarge(expectedByteSize, maximumByteSize)));
    // A fetched file is this account's alone and never runs, whatever it holds; it is on
    // disk before it is named.
    if (::fchmod(copy.get(), S_IRUSR | S_IWUSR) != 0 || ::fsync(copy.get()) != 0)
        return abandon(platformFailure(errno, "write", written));
    copy.close();
    const auto file = folder / *name;
    if (::rename(written.c_str(), file.c_str()) != 0) return abandon(platformFailure(errno, "replace", file));
    return StoredAttachmentBlob{blobID, *name, file, expectedByteSize};
}

void LocalAttachmentBlobStore::discardDownload(const fs::path& written) const {
    // Only a regular file or a link itself is removed, never a folder someone put there.
    std::error_code ignored;
    const auto status = fs::symlink_status(written, ignored);
    if (fs::is_directory(status)) return;
    fs::remove(written, ignored);
}

std::expected<fs::path, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::url(const AttachmentBlobID& blobID,
                                                                                   std::string_view filename) const {
    const auto name = AttachmentPathComponentSanitizer::sanitized(filename);
    if (!name) return refusal(AttachmentBlobStoreError::emptyFilename());
    auto file = existingFile(blobID, *name);
    if (!file) return refusal(AttachmentBlobStoreError::missingBlob(blobID));
    return *file;
}

std::expected<void, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::deleteBlob(
    const AttachmentBlobID& blobID) const {
    if (auto root = checkRoot(); !root) return root;
    return removeItem(blobFolder(blobID));
}

bool LocalAttachmentBlobStore::fileExists(const AttachmentBlobID& blobID, std::string_view filename) const {
    const auto name = AttachmentPathComponentSanitizer::sanitized(filename);
    return name && existingFile(blobID, *name).has_value();
}

std::expected<void, AttachmentBlobStoreFailure> LocalAttachmentBlobStore::garbageCollect(
    const std::unordered_set<AttachmentBlobID>& referencedBlobIDs) const {
    if (auto root = checkRoot(); !root) return root;
    std::error_code error;
    if (!fs::exists(rootDirectory, error)) {
        if (error && error != std::errc::no_such_file_or_directory)
            return platformFailure(error.value(), "read", rootDirectory);
        return {};
    }

    std::unordered_set<std::string> kept;
    for (const auto& blobID : referencedBlobIDs) kept.insert(folderName(blobID));

    // One level only: the entries are listed first, then each folder not kept is removed.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(rootDirectory, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (error) return platformFailure(error.value(), "list the folder", rootDirectory);

    for (const auto& entry : entries) {
        // A link is not a folder here, even when it points to one: it is left alone.
        const auto status = entry.symlink_status(error);
        if (error) return platformFailure(error.value(), "read", entry.path());
        if (!fs::is_directory(status)) continue;
        if (kept.contains(entry.path().filename().string())) continue;
        if (auto removed = removeItem(entry.path()); !removed) return removed;
    }
    return {};
}

}  // namespace dovede

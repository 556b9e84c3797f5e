#include "core/importing/files/ImportFileReader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/support/identity/Uuid.hpp"

namespace dovede {

namespace {

// Never blocks on a FIFO or a device, never becomes the controlling terminal.
int openForReading(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    return descriptor >= 0 ? descriptor : -errno;
}

ImportFileReadFailure failureOf(int error) {
    return error == EACCES || error == EPERM ? ImportFileReadFailure::accessDenied() : ImportFileReadFailure::unavailable();
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int value) : value_(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (value_ >= 0) ::close(value_);
    }
    int get() const { return value_; }

private:
    int value_;
};

}  // namespace

ImportFileReader::ImportFileReader(std::int64_t maximumSelectedBytes, FileOpener opener)
    : maximumSelectedBytes_(maximumSelectedBytes), opener_(opener ? std::move(opener) : FileOpener(openForReading)) {}

std::string ImportFileReader::registerFiles(NonEmptyArray<std::filesystem::path> paths) {
    // Minted before the lock: the lock covers the insertion alone.
    std::string token = UUID::random().lowercaseString();
    const std::lock_guard lock(mutex_);
    pathsByToken_.insert_or_assign(token, std::move(paths));
    return token;
}

bool ImportFileReader::isWaiting(const std::string& token) const {
    const std::lock_guard lock(mutex_);
    return pathsByToken_.contains(token);
}

std::expected<ImportFilePayload, ImportFileReadFailure> ImportFileReader::read(const std::string& token,
                                                                               const ImportCancelTest& shouldCancel) {
    std::optional<NonEmptyArray<std::filesystem::path>> paths;
    {
        // Removed at once: of two reads of one token, exactly one finds it.
        const std::lock_guard lock(mutex_);
        auto node = pathsByToken_.extract(token);
        if (!node.empty()) paths = std::move(node.mapped());
    }
    if (!paths) return std::unexpected(ImportFileReadFailure::unavailable());
    if (static_cast<std::int64_t>(paths->size()) > maximumFiles)
        return std::unexpected(ImportFileReadFailure::tooManyFiles(maximumFiles));
    // The limit named is always the whole budget, never what was left of it.
    const ImportFileReadFailure overflow = paths->size() == 1 ? ImportFileReadFailure::fileTooLarge(maximumSelectedBytes_)
                                                              : ImportFileReadFailure::batchTooLarge(maximumSelectedBytes_);
    std::int64_t budget = maximumSelectedBytes_;
    std::vector<ImportFileBytes> files;
    files.reserve(paths->size());
    for (std::size_t index = 0; index < paths->size(); ++index) {
        auto bytes = readOne((*paths)[index], budget, overflow, shouldCancel);
        if (!bytes) return std::unexpected(bytes.error());
        budget -= static_cast<std::int64_t>(bytes->size());
        files.emplace_back(std::move(*bytes));
    }
    if (files.size() == 1) return ImportFilePayload::single(std::move(files.front()));
    return ImportFilePayload::batch(*NonEmptyArray<ImportFileBytes>::fromList(std::move(files)));
}

std::expected<std::string, ImportFileReadFailure> ImportFileReader::readOne(const std::filesystem::path& path,
                                                                           std::int64_t byteLimit,
                                                                           const ImportFileReadFailure& overflow,
                                                                           const ImportCancelTest& shouldCancel) const {
    if (shouldCancel && shouldCancel()) return std::unexpected(ImportFileReadFailure::cancelled());
    const Descriptor file(opener_(path));
    if (file.get() < 0) return std::unexpected(failureOf(-file.get()));
    struct stat status{};
    if (::fstat(file.get(), &status) != 0) return std::unexpected(failureOf(errno));
    // Only a regular file is read: a FIFO or a device could stall or never end.
    if (!S_ISREG(status.st_mode)) return std::unexpected(ImportFileReadFailure::unavailable());
    // A reported size over the limit is refused before a byte is read; a size of 0 may be no
    // report at all (as for the kernel's own files), so the read below decides then.
    if (status.st_size > byteLimit) return std::unexpected(overflow);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(status.st_size, byteLimit)) + 1));
    // Never more than the limit plus one byte, so a file that grew, or reported nothing,
    // costs no more memory than the budget.
    const std::int64_t ceiling = byteLimit + 1;
    char chunk[64 * 1024];
    while (static_cast<std::int64_t>(bytes.size()) < ceiling) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(sizeof chunk), ceiling - static_cast<std::int64_t>(bytes.size())));
        const ssize_t got = ::read(file.get(), chunk, wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(failureOf(errno));
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (shouldCancel && shouldCancel()) return std::unexpected(ImportFileReadFailure::cancelled());
    if (static_cast<std::int64_t>(bytes.size()) > byteLimit) return std::unexpected(overflow);
    return bytes;
}

}  // namespace dovede

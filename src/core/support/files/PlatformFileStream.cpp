#include "core/support/files/PlatformFileStream.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace dovede {
namespace {

std::string byteLimitText(std::uint64_t bytes) {
    if (bytes >= (std::uint64_t{1} << 30) && bytes % (std::uint64_t{1} << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (std::uint64_t{1} << 20) && bytes % (std::uint64_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (std::uint64_t{1} << 10) && bytes % (std::uint64_t{1} << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

PlatformFileError tooLarge(const std::filesystem::path& path, std::uint64_t maximumBytes) {
    return PlatformFileError::refused(EFBIG, "read", path.string(),
                                      "it is larger than the limit of " + byteLimitText(maximumBytes));
}

// Large enough that the system calls cost nothing beside the parsing of what they bring.
constexpr std::size_t pieceBytes = std::size_t{1} << 16;

std::atomic<std::uint64_t> bytesReadTotal{0};

}  // namespace

struct PlatformFileStream::State {
    int fd = -1;
    std::filesystem::path path;
    std::uint64_t maximumBytes = 0;
    std::uint64_t bytesRead = 0;
    std::uint64_t claimedBytes = 0;
    // Made at the first `next`: a reader that reads into a buffer of its own never pays
    // for it.
    std::vector<char> buffer;

    ~State() {
        if (fd >= 0) ::close(fd);
    }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

PlatformFileStream::PlatformFileStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
PlatformFileStream::PlatformFileStream(PlatformFileStream&&) noexcept = default;
PlatformFileStream& PlatformFileStream::operator=(PlatformFileStream&&) noexcept = default;
PlatformFileStream::~PlatformFileStream() = default;

std::expected<PlatformFileStream, PlatformFileError> PlatformFileStream::open(const std::filesystem::path& path,
                                                                              std::uint64_t maximumBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever. It
    // changes nothing for a regular file, the only kind read further.
    auto state = std::make_unique<State>();
    state->path = path;
    state->maximumBytes = maximumBytes;
    state->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (state->fd < 0) {
        if (errno == ELOOP) {
            return std::unexpected(PlatformFileError::refused(ELOOP, "open", path.string(), "it is a symbolic link"));
        }
        return std::unexpected(PlatformFileError::fromErrno(errno, "open", path.string()));
    }
    struct stat info {};
    if (::fstat(state->fd, &info) != 0) return std::unexpected(PlatformFileError::fromErrno(errno, "read", path.string()));
    if (S_ISDIR(info.st_mode)) return std::unexpected(PlatformFileError::fromErrno(EISDIR, "read", path.string()));
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(PlatformFileError::refused(EINVAL, "read", path.string(), "it is not a regular file"));
    }
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) > maximumBytes) {
        return std::unexpected(tooLarge(path, maximumBytes));
    }
    state->claimedBytes = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return PlatformFileStream(std::move(state));
}

std::uint64_t PlatformFileStream::claimedBytes() const { return state_->claimedBytes; }
std::uint64_t PlatformFileStream::bytesRead() const { return state_->bytesRead; }

std::uint64_t PlatformFileStream::bytesReadInProcess() { return bytesReadTotal.load(std::memory_order_relaxed); }

std::expected<std::string_view, PlatformFileError> PlatformFileStream::next() {
    State& s = *state_;
    if (s.buffer.empty()) s.buffer.resize(pieceBytes);
    auto read = readInto(s.buffer.data(), s.buffer.size());
    if (!read) return std::unexpected(std::move(read.error()));
    return std::string_view(s.buffer.data(), *read);
}

std::expected<std::size_t, PlatformFileError> PlatformFileStream::readInto(char* destination, std::size_t capacity) {
    State& s = *state_;
    if (s.fd < 0 || capacity == 0) return 0;
    // The size the file claims is only checked, never relied on: the bytes are counted as
    // they arrive, and a file that grows while it is read is refused at the limit.
    while (true) {
        const ssize_t n = ::read(s.fd, destination, capacity);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            s.close();
            return std::unexpected(PlatformFileError::fromErrno(code, "read", s.path.string()));
        }
        if (n == 0) {
            s.close();
            return 0;
        }
        bytesReadTotal.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
        if (s.bytesRead + static_cast<std::uint64_t>(n) > s.maximumBytes) {
            s.close();
            return std::unexpected(tooLarge(s.path, s.maximumBytes));
        }
        s.bytesRead += static_cast<std::uint64_t>(n);
        return static_cast<std::size_t>(n);
    }
}

}  // namespace dovede

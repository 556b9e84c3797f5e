#include "core/support/files/PlatformFileRead.hpp"

#include <optional>

#include "core/support/files/PlatformFileStream.hpp"

namespace dovede::PlatformFileRead {

std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path, std::uint64_t maximumBytes,
                                                      std::size_t readablePadding) {
    auto stream = PlatformFileStream::open(path, maximumBytes);
    if (!stream) return std::unexpected(std::move(stream.error()));
    // One buffer of the size the file claims (the stream has checked it against the
    // limit), read into in place: appending piece by piece would leave a string twice the
    // file's size. A file that shrank is cut to what arrived; one that grew while it was
    // read takes what comes after, under the same limit.
    const auto claimed = static_cast<std::size_t>(stream->claimedBytes());
    std::string bytes;
    std::optional<PlatformFileError> failure;
    bool ended = false;
    bytes.resize_and_overwrite(claimed + readablePadding, [&](char* buffer, std::size_t) {
        std::size_t filled = 0;
        while (filled < claimed) {
            auto read = stream->readInto(buffer + filled, claimed - filled);
            if (!read) {
                failure = std::move(read.error());
                break;
            }
            if (*read == 0) {
                ended = true;
                break;
            }
            filled += *read;
        }
        return filled;
    });
    if (failure) return std::unexpected(std::move(*failure));
    while (!ended) {
        auto piece = stream->next();
        if (!piece) return std::unexpected(std::move(piece.error()));
        if (piece->empty()) break;
        bytes.append(*piece);
        // Grown past its buffer, the text keeps its padding.
        if (readablePadding > 0) bytes.reserve(bytes.size() + readablePadding);
    }
    return bytes;
}

}  // namespace dovede::PlatformFileRead

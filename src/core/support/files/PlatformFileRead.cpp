#include "core/support/files/PlatformFileRead.hpp"

#include "core/support/files/PlatformFileStream.hpp"

namespace dovede::PlatformFileRead {

std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path, std::uint64_t maximumBytes) {
    auto stream = PlatformFileStream::open(path, maximumBytes);
    if (!stream) return std::unexpected(std::move(stream.error()));
    // Memory grows with the bytes that arrive, never with the size the file claims.
    std::string bytes;
    while (true) {
        auto piece = stream->next();
        if (!piece) return std::unexpected(std::move(piece.error()));
        if (piece->empty()) return bytes;
        bytes.append(*piece);
    }
}

}  // namespace dovede::PlatformFileRead

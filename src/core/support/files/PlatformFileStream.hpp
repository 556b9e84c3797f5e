#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/PlatformFileRead.hpp"

namespace dovede {

// A data file read from start to end a piece at a time, under the checks of
// `PlatformFileRead::readAll` (no link followed, nothing but a regular file, the size
// limit counted on the bytes as they arrive), for a reader that need not hold the whole
// text: a large event log is parsed as it is read.
class PlatformFileStream {
public:
    // Opens the file and checks what it is and the size it claims.
    static std::expected<PlatformFileStream, PlatformFileError> open(
        const std::filesystem::path& path, std::uint64_t maximumBytes = PlatformFileRead::maximumDataFileBytes);

    PlatformFileStream(PlatformFileStream&&) noexcept;
    PlatformFileStream& operator=(PlatformFileStream&&) noexcept;
    PlatformFileStream(const PlatformFileStream&) = delete;
    PlatformFileStream& operator=(const PlatformFileStream&) = delete;
    ~PlatformFileStream();

    // The next bytes of the file, valid until the next call; empty at the end. A failure
    // (of the read, or the limit passed) closes the stream.
    std::expected<std::string_view, PlatformFileError> next();
    // The same read straight into `destination` (at most `capacity` bytes), for a reader
    // that keeps the text in a buffer of its own: the bytes are not copied a second time.
    // How many were read; none at the end. `capacity` is not zero.
    std::expected<std::size_t, PlatformFileError> readInto(char* destination, std::size_t capacity);

    // The size the file had when opened, within the limit; a hint for making room, never a
    // promise of what `next` brings.
    std::uint64_t claimedBytes() const;
    // The bytes read through this stream so far.
    std::uint64_t bytesRead() const;

    // Every byte read through a stream in this process so far: lets a test prove that a
    // file past its reader's bound was refused before any of it was read.
    static std::uint64_t bytesReadInProcess();

private:
    struct State;
    explicit PlatformFileStream(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace dovede

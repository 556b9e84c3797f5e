#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/PlatformFileStream.hpp"

namespace dovede {

// A file's text as it arrives, for a reader that parses it a run of elements at a time in
// place: kept from the first byte not yet parsed on, with one writable byte before it and
// `padding` readable bytes after it (where a parser looks past the end of what it parses).
// One element longer than a read is held whole, in a buffer that never grows past what the
// rest of the file can fill; once parsed, a buffer grown that large is handed back.
class ChunkedFileText {
public:
    // `readBytes`: what a read asks for, and the room kept when nothing longer is held.
    ChunkedFileText(PlatformFileStream& stream, std::size_t readBytes, std::size_t padding);

    // Reads `readBytes` more (fewer at the end); false at the end or on a failure (a
    // buffer that cannot grow is one: `failure` says so).
    bool readMore();
    // Reads on to the end of the file; false on a failure.
    bool readToEnd();

    // Drops the text before `at`, keeping the one byte before it (where a run's opening
    // bracket is put); a buffer much larger than what is left is replaced by a small one.
    void dropBefore(std::size_t at);
    // Hands the whole buffer back: the text is parsed to its end.
    void release();

    char* data() { return buffer_.get(); }
    std::size_t size() const { return filled_; }
    std::string_view text() const { return {buffer_.get(), filled_}; }
    // True once the end of the file, or a failure, was met.
    bool finished() const { return finished_; }
    const std::optional<PlatformFileError>& failure() const { return failure_; }
    const PlatformFileStream& stream() const { return stream_; }

private:
    struct Free {
        void operator()(char* block) const { std::free(block); }
    };

    void makeRoom(std::size_t more);
    // Makes the buffer `size` bytes, keeping its first `filled_`; false when there is no
    // memory for it.
    bool resize(std::size_t size);

    PlatformFileStream& stream_;
    std::size_t readBytes_;
    std::size_t padding_;
    // Grown by `realloc`, which moves a large block's pages to a larger mapping instead of
    // copying them; its bytes are never cleared, only read into.
    std::unique_ptr<char, Free> buffer_;
    std::size_t capacity_ = 0;
    std::size_t filled_ = 0;
    bool finished_ = false;
    std::optional<PlatformFileError> failure_;
};

}  // namespace dovede

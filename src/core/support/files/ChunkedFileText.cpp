#include "core/support/files/ChunkedFileText.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace dovede {

ChunkedFileText::ChunkedFileText(PlatformFileStream& stream, std::size_t readBytes, std::size_t padding)
    : stream_(stream), readBytes_(readBytes), padding_(padding) {
    if (!resize(readBytes_ + padding_)) finished_ = true;
}

bool ChunkedFileText::readMore() {
    const std::size_t wanted = filled_ + readBytes_;
    while (!finished_ && filled_ < wanted) {
        // Read where the text is kept, not into the stream's piece and copied here.
        makeRoom(wanted - filled_);
        if (finished_) break;
        auto read = stream_.readInto(buffer_.get() + filled_, wanted - filled_);
        if (!read) {
            failure_ = std::move(read.error());
            finished_ = true;
            break;
        }
        if (*read == 0) {
            finished_ = true;
            break;
        }
        filled_ += *read;
    }
    return filled_ >= wanted;
}

bool ChunkedFileText::readToEnd() {
    while (readMore()) {
    }
    return !failure_;
}

void ChunkedFileText::dropBefore(std::size_t at) {
    const std::size_t keep = at - 1;
    const std::size_t left = filled_ - keep;
    std::memmove(buffer_.get(), buffer_.get() + keep, left);
    filled_ = left;
    // What held one long element goes back now, before the parsed elements are built.
    const std::size_t small = std::max(left, readBytes_) + padding_;
    if (capacity_ > 4 * small) (void)resize(small);
}

void ChunkedFileText::release() {
    buffer_.reset();
    capacity_ = 0;
    filled_ = 0;
}

bool ChunkedFileText::resize(std::size_t size) {
    auto* grown = static_cast<char*>(std::realloc(buffer_.get(), size));
    if (grown == nullptr) {
        failure_ = PlatformFileError{ENOMEM, "There is not enough memory to read the file."};
        finished_ = true;
        return false;
    }
    (void)buffer_.release();
    buffer_.reset(grown);
    capacity_ = size;
    return true;
}

// Room grows by doubling, but never past what the rest of the file (as its size was
// claimed) can fill: one element as long as the file is held once, not in a buffer twice
// its size.
void ChunkedFileText::makeRoom(std::size_t more) {
    const std::size_t needed = filled_ + more + padding_;
    if (needed <= capacity_) return;
    const std::uint64_t unread =
        stream_.claimedBytes() > stream_.bytesRead() ? stream_.claimedBytes() - stream_.bytesRead() : 0;
    const std::size_t rest = filled_ + static_cast<std::size_t>(unread) + padding_;
    (void)resize(std::max(needed, std::min(capacity_ * 2, rest)));
}

}  // namespace dovede

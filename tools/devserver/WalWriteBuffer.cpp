#include "devserver/WalWriteBuffer.hpp"

#include <sqlite3.h>

#include <algorithm>

namespace dovede::devserver {

WalWriteBuffer::WalWriteBuffer(sqlite3_file* file, std::size_t capacity) : file_(file), capacity_(capacity) {}

namespace {

// The default VFS writes at most 128 KiB less a byte in one call (it is never asked for
// more than a page and its header): a longer run goes out in parts of this size.
constexpr std::size_t largestWrite = 64 * 1024;

int writeInParts(sqlite3_file* file, const char* data, std::size_t size, std::int64_t offset) {
    while (size > 0) {
        const std::size_t part = std::min(size, largestWrite);
        const int result = file->pMethods->xWrite(file, data, static_cast<int>(part), static_cast<sqlite3_int64>(offset));
        if (result != SQLITE_OK) return result;
        data += part;
        size -= part;
        offset += static_cast<std::int64_t>(part);
    }
    return SQLITE_OK;
}

}  // namespace

int WalWriteBuffer::flush() {
    if (bytes_.empty()) return SQLITE_OK;
    const int result = writeInParts(file_, bytes_.data(), bytes_.size(), start_);
    bytes_.clear();
    return result;
}

int WalWriteBuffer::write(const void* data, int amount, std::int64_t offset) {
    const auto size = static_cast<std::size_t>(amount);
    const bool follows = !bytes_.empty() && offset == start_ + static_cast<std::int64_t>(bytes_.size());
    if (follows && bytes_.size() + size <= capacity_) {
        const auto* first = static_cast<const char*>(data);
        bytes_.insert(bytes_.end(), first, first + size);
        return SQLITE_OK;
    }
    if (const int flushed = flush(); flushed != SQLITE_OK) return flushed;
    // A write as large as the buffer gains nothing from a copy.
    if (size >= capacity_) return writeInParts(file_, static_cast<const char*>(data), size, offset);
    if (bytes_.capacity() < capacity_) bytes_.reserve(capacity_);
    const auto* first = static_cast<const char*>(data);
    bytes_.assign(first, first + size);
    start_ = offset;
    return SQLITE_OK;
}

int WalWriteBuffer::read(void* into, int amount, std::int64_t offset) {
    const std::int64_t end = offset + amount;
    const std::int64_t heldEnd = start_ + static_cast<std::int64_t>(bytes_.size());
    if (!bytes_.empty() && offset < heldEnd && start_ < end) {
        if (const int flushed = flush(); flushed != SQLITE_OK) return SQLITE_IOERR_READ;
    }
    return file_->pMethods->xRead(file_, into, amount, static_cast<sqlite3_int64>(offset));
}

int WalWriteBuffer::sync(int flags) {
    // What could not be written is not on the disk: the sync fails, and the commit with it.
    if (const int flushed = flush(); flushed != SQLITE_OK) return SQLITE_IOERR_FSYNC;
    return file_->pMethods->xSync(file_, flags);
}

int WalWriteBuffer::truncate(std::int64_t size) {
    if (const int flushed = flush(); flushed != SQLITE_OK) return SQLITE_IOERR_TRUNCATE;
    return file_->pMethods->xTruncate(file_, static_cast<sqlite3_int64>(size));
}

int WalWriteBuffer::fileSize(std::int64_t& size) {
    if (const int flushed = flush(); flushed != SQLITE_OK) return SQLITE_IOERR_FSTAT;
    sqlite3_int64 found = 0;
    const int result = file_->pMethods->xFileSize(file_, &found);
    size = found;
    return result;
}

}  // namespace dovede::devserver

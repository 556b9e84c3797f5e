#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct sqlite3_file;

namespace dovede::devserver {

// The writes to one write-ahead log file, gathered so that a commit's frames reach the file
// in one system call per 64 KiB instead of two per page (a frame's header, then its page). SQLite
// writes a commit's frames one after the other and then syncs the file; the run held here
// is written out before anything could tell it is not yet in the file: a sync (so a failed
// write fails the sync, and with it the commit, which is then never acknowledged), a read
// of any of its bytes, a truncation, the file's size asked, a write anywhere but right
// after the run, a run grown past `capacity`, and the close. Whoever holds the log's write
// lock flushes before letting it go (`GatheredWalVfs`), so no other connection ever writes
// the log, or reads a frame, while bytes of it are held here.
//
// A failed flush drops what was held: it belonged to a transaction that the error now
// fails, and writing it later could land on frames another connection has since
// committed there.
class WalWriteBuffer {
public:
    static constexpr std::size_t defaultCapacity = 512 * 1024;

    // `file` is the log as the underlying VFS opened it; it outlives the buffer.
    explicit WalWriteBuffer(sqlite3_file* file, std::size_t capacity = defaultCapacity);
    WalWriteBuffer(const WalWriteBuffer&) = delete;
    WalWriteBuffer& operator=(const WalWriteBuffer&) = delete;

    // SQLite's result codes, as the file's own methods give them.
    int write(const void* data, int amount, std::int64_t offset);
    int read(void* into, int amount, std::int64_t offset);
    int sync(int flags);
    int truncate(std::int64_t size);
    int fileSize(std::int64_t& size);
    // Writes out what is held, in one write; SQLITE_OK when nothing was held.
    int flush();

    // Bytes held and not yet in the file.
    std::size_t held() const { return bytes_.size(); }

private:
    sqlite3_file* file_;
    std::size_t capacity_;
    std::vector<char> bytes_;
    // Where in the file the held run starts.
    std::int64_t start_ = 0;
};

}  // namespace dovede::devserver

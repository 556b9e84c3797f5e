// A write-ahead log's writes gathered in memory: whatever runs of writes, reads, syncs and
// truncations come, every read and every size sees what a plain file would, and after
// every sync the file on disk is byte for byte the plain one; a commit's frames reach the
// file in one write; a write that fails fails the sync and leaves nothing to land later.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/WalWriteBuffer.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede::devserver {
namespace wal_write_buffer_tests {

// A file of the default VFS, opened by name in a scratch folder.
class PlainFile {
public:
    // SQLite leaves the memory of a file handle to the caller and says how many bytes it needs in
    // szOsFile. Reserving that many max_align_t elements gives more than enough room, aligned for
    // whatever the VFS puts there and zeroed, so pMethods starts as null.
    explicit PlainFile(const std::string& path) : memory_(static_cast<std::size_t>(vfs()->szOsFile)) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_TEMP_DB;
        if (vfs()->xOpen(vfs(), path.c_str(), file(), flags, nullptr) != SQLITE_OK) {
            throw std::runtime_error("the test file did not open");
        }
    }
    // A handle whose pMethods is null has nothing to close, and calling through it would crash.
    ~PlainFile() {
        if (file()->pMethods) file()->pMethods->xClose(file());
    }
    // A copy would hold the same open handle in its own bytes, and both destructors would close
    // it.
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;

    sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(memory_.data()); }
    static sqlite3_vfs* vfs() { return sqlite3_vfs_find(nullptr); }

private:
    std::vector<std::max_align_t> memory_;
};

// A plain file seen through methods that count its writes and can be made to fail them:
// the file a buffer writes to.
struct WatchedFile {
    // Must stay the first member: of() turns the sqlite3_file pointer that SQLite-style methods
    // receive back into a WatchedFile, which works only while both share one address.
    sqlite3_file base{};
    sqlite3_file* plain = nullptr;
    int writes = 0;
    bool failWrites = false;

    // Keeps a bare pointer to the watched file and does not own it, so that file has to outlive
    // this one.
    explicit WatchedFile(sqlite3_file* watched) : plain(watched) { base.pMethods = &methods; }

    static WatchedFile& of(sqlite3_file* file) { return *reinterpret_cast<WatchedFile*>(file); }
    // Counts the attempt before deciding whether to fail it, so a refused write raises the count
    // too while leaving the plain file untouched.
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        WatchedFile& self = of(file);
        ++self.writes;
        if (self.failWrites) return SQLITE_IOERR_WRITE;
        return self.plain->pMethods->xWrite(self.plain, data, amount, offset);
    }
    static int read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
        return of(file).plain->pMethods->xRead(of(file).plain, into, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        return of(file).plain->pMethods->xTruncate(of(file).plain, size);
    }
    static int sync(sqlite3_file* file, int flags) { return of(file).plain->pMethods->xSync(of(file).plain, flags); }
    static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
        return of(file).plain->pMethods->xFileSize(of(file).plain, size);
    }
    // Version 1 of SQLite's method table, in its fixed order. The null entries are close, locking
    // and the other calls, so a buffer over this file may use only read, write, truncate, sync and
    // file size.
    static inline const sqlite3_io_methods methods{
        1,       nullptr, read,    write,   truncate, sync,    fileSize, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr,  nullptr, nullptr,  nullptr, nullptr};
};

// The bytes a file holds on disk.
std::string onDisk(const std::filesystem::path& path) { return testing::readFile(path); }

// The bytes repeat with a period of 23: from 'a' they run to 'w' and start again. Neither 24 nor
// 4096 is a multiple of 23, so a run that lands one header or one page away from its place shows
// as different bytes.
std::string pattern(std::size_t size, char first) {
    std::string bytes(size, '\0');
    for (std::size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>(first + index % 23);
    return bytes;
}

// One shape serves the five kinds, each reading only the fields it needs. A sync and a size use
// none of them.
struct Step {
    enum class Kind { write, read, sync, truncate, size };
    Kind kind;
    std::int64_t offset = 0;
    // Bytes written or read.
    std::size_t amount = 0;
    char fill = 'a';
};

Step write(std::int64_t offset, std::size_t amount, char fill) { return {Step::Kind::write, offset, amount, fill}; }
Step read(std::int64_t offset, std::size_t amount) { return {Step::Kind::read, offset, amount}; }
Step sync() { return {Step::Kind::sync}; }
// The new length travels in the offset field, and the loop that runs the steps reads it from
// there.
Step truncate(std::int64_t size) { return {Step::Kind::truncate, size}; }
Step size() { return {Step::Kind::size}; }

// A log's frames as SQLite writes them: a 24-byte header, then the page.
std::vector<Step> frames(std::int64_t from, int count, char fill) {
    std::vector<Step> steps;
    for (int index = 0; index < count; ++index) {
        // A frame takes 4120 bytes, so with from at 32 the third one starts at 32 + 2 * 4120 =
        // 8272.
        const std::int64_t at = from + index * (24 + 4096);
        steps.push_back(write(at, 24, static_cast<char>(fill + index)));
        steps.push_back(write(at + 24, 4096, static_cast<char>(fill + index + 1)));
    }
    return steps;
}

std::vector<Step> joined(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    // The buffer's capacity.
    std::size_t capacity = WalWriteBuffer::defaultCapacity;
};

TEST(WalWriteBuffer, EveryReadSizeAndSyncSeesWhatAPlainFileWould) {
    // Offsets in the cases are built on the 4120-byte frame. Two frames from 0 end at 8240, for
    // example, so a read of 1000 bytes at 8000 gets 240 that exist and runs 760 past the end. The
    // two cases with a capacity of 10,000 are there to outgrow it: five frames are 20,600 bytes,
    // and the single write is 20,000.
    const std::vector<Case> cases{
        {"a commit: the log's header, three frames, the sync",
         joined({{write(0, 32, 'h')}, frames(32, 3, 'p'), {sync()}})},
        {"held bytes read back before the sync, in part and across the run's end",
         joined({frames(0, 2, 'p'), {read(30, 100), read(4000, 300), read(8000, 1000), sync()}})},
        {"a read before the run, of bytes already synced",
         joined({frames(0, 1, 'a'), {sync()}, frames(4120, 2, 'b'), {read(0, 24), read(24, 4096), sync()}})},
        {"a write inside the run (a frame's checksum rewritten)",
         joined({frames(0, 3, 'p'), {write(4120, 24, 'x'), read(4120, 48), sync()}})},
        {"a write before the run and one past a gap",
         joined({frames(4120, 2, 'p'), {write(0, 32, 'h'), write(40000, 100, 'z'), size(), sync()}})},
        {"the log restarted from its start over older frames",
         joined({frames(0, 4, 'a'), {sync()}, {write(0, 32, 'r')}, frames(32, 1, 'n'), {sync(), size()}})},
        {"a truncation while bytes are held, then writing on",
         joined({frames(0, 3, 'p'), {truncate(5000), size()}, frames(5000, 1, 'q'), {sync()}})},
        {"the size asked while bytes are held past the file's end", joined({frames(0, 2, 'p'), {size(), sync()}})},
        {"a run longer than the default VFS writes at once", joined({frames(0, 40, 'p'), {sync(), size()}})},
        {"a run grown past the capacity", joined({frames(0, 5, 'p'), {read(100, 10), sync()}}), 10'000},
        {"a write larger than the capacity", joined({frames(0, 1, 'p'), {write(4120, 20'000, 'w'), sync()}}), 10'000},
        {"a rolled-back run written over without a sync",
         joined({frames(0, 3, 'a'), frames(0, 2, 'b'), {read(0, 8240), sync()}})},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        testing::ScratchFolder folder;
        PlainFile plain((folder / "plain").string());
        PlainFile gatheredPlain((folder / "gathered").string());
        WatchedFile watched(gatheredPlain.file());
        // Declared after the files it writes to, so it is destroyed before them.
        WalWriteBuffer gathered(&watched.base, each.capacity);
        sqlite3_file* reference = plain.file();
        for (std::size_t index = 0; index < each.steps.size(); ++index) {
            const Step& step = each.steps[index];
            SCOPED_TRACE("step " + std::to_string(index));
            switch (step.kind) {
                case Step::Kind::write: {
                    const std::string bytes = pattern(step.amount, step.fill);
                    const int amount = static_cast<int>(bytes.size());
                    ASSERT_EQ(reference->pMethods->xWrite(reference, bytes.data(), amount, step.offset), SQLITE_OK);
                    ASSERT_EQ(gathered.write(bytes.data(), amount, step.offset), SQLITE_OK);
                    break;
                }
                case Step::Kind::read: {
                    std::string expected(step.amount, '\0');
                    std::string found(step.amount, '\0');
                    const int amount = static_cast<int>(step.amount);
                    // The result code is compared and not required to be SQLITE_OK: a read that
                    // passes the end of the file is reported as short by SQLite's own VFS, with
                    // the rest filled with zeros, and the buffer has to give both the same code
                    // and the same zeros.
                    const int expectedResult = reference->pMethods->xRead(reference, expected.data(), amount, step.offset);
                    EXPECT_EQ(gathered.read(found.data(), amount, step.offset), expectedResult);
                    EXPECT_EQ(found, expected);
                    break;
                }
                case Step::Kind::sync:
                    ASSERT_EQ(reference->pMethods->xSync(reference, SQLITE_SYNC_NORMAL), SQLITE_OK);
                    ASSERT_EQ(gathered.sync(SQLITE_SYNC_NORMAL), SQLITE_OK);
                    // After a sync nothing may remain in memory, since a later crash would lose it
                    // although the sync had reported success.
                    EXPECT_EQ(gathered.held(), 0u);
                    EXPECT_EQ(onDisk(folder / "gathered"), onDisk(folder / "plain"));
                    break;
                case Step::Kind::truncate:
                    ASSERT_EQ(reference->pMethods->xTruncate(reference, step.offset), SQLITE_OK);
                    ASSERT_EQ(gathered.truncate(step.offset), SQLITE_OK);
                    break;
                case Step::Kind::size: {
                    sqlite3_int64 expected = 0;
                    std::int64_t found = 0;
                    ASSERT_EQ(reference->pMethods->xFileSize(reference, &expected), SQLITE_OK);
                    ASSERT_EQ(gathered.fileSize(found), SQLITE_OK);
                    EXPECT_EQ(found, expected);
                    break;
                }
            }
        }
        // A case may end on a step other than a sync, so the two files are compared once more
        // after a flush.
        ASSERT_EQ(gathered.flush(), SQLITE_OK);
        EXPECT_EQ(onDisk(folder / "gathered"), onDisk(folder / "plain"));
    }
}

// A buffer over a plain file in a scratch folder whose writes are counted and can be made
// to fail.
class WalWriteBufferOverAWatchedFile : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    // Each member is built from the one before it: folder, file, watcher, buffer. Destruction runs
    // the other way, so the buffer goes while its file is still open and the file closes before
    // its folder goes.
    PlainFile plain{(folder / "log").string()};
    WatchedFile watched{plain.file()};
    WalWriteBuffer gathered{&watched.base};
};

TEST_F(WalWriteBufferOverAWatchedFile, ACommitsFramesReachTheFileInOneWrite) {
    for (const Step& step : joined({{write(0, 32, 'h')}, frames(32, 8, 'p')})) {
        const std::string bytes = pattern(step.amount, step.fill);
        ASSERT_EQ(gathered.write(bytes.data(), static_cast<int>(bytes.size()), step.offset), SQLITE_OK);
    }
    // Seventeen writes have been made by now, one for the log's header and two for each of eight
    // frames, and none has reached the file.
    EXPECT_EQ(watched.writes, 0);
    ASSERT_EQ(gathered.sync(SQLITE_SYNC_NORMAL), SQLITE_OK);
    // The run is 32 + 8 * 4120 = 32,992 bytes, less than 64 KiB, so one call carries it.
    EXPECT_EQ(watched.writes, 1);
    EXPECT_EQ(onDisk(folder / "log").size(), 32u + 8u * (24u + 4096u));
    // Longer runs go out 64 KiB at a time, the most the default VFS writes in one call.
    for (const Step& step : frames(32 + 8 * 4120, 30, 'q')) {
        const std::string bytes = pattern(step.amount, step.fill);
        ASSERT_EQ(gathered.write(bytes.data(), static_cast<int>(bytes.size()), step.offset), SQLITE_OK);
    }
    ASSERT_EQ(gathered.sync(SQLITE_SYNC_NORMAL), SQLITE_OK);
    // Thirty frames are 123,600 bytes. The first call takes 65,536 of them and the second the
    // remaining 58,064, on top of the one write counted earlier.
    EXPECT_EQ(watched.writes, 1 + 2);
    EXPECT_EQ(onDisk(folder / "log").size(), 32u + 38u * (24u + 4096u));
}

TEST_F(WalWriteBufferOverAWatchedFile, AWriteThatFailsFailsTheSyncAndLeavesNothingToLandLater) {
    const std::string committed = pattern(4120, 'c');
    ASSERT_EQ(gathered.write(committed.data(), static_cast<int>(committed.size()), 0), SQLITE_OK);
    ASSERT_EQ(gathered.sync(SQLITE_SYNC_NORMAL), SQLITE_OK);

    const std::string failing = pattern(4120, 'f');
    ASSERT_EQ(gathered.write(failing.data(), static_cast<int>(failing.size()), 4120), SQLITE_OK);
    watched.failWrites = true;
    // The commit that wrote these frames is not acknowledged.
    EXPECT_NE(gathered.sync(SQLITE_SYNC_NORMAL), SQLITE_OK);
    // The failed bytes are dropped and not kept for another try. Were they kept, the next sync
    // could put on disk frames whose commit had been reported as failed.
    EXPECT_EQ(gathered.held(), 0u);

    // Whatever comes next never brings the failed frames back: the file holds only what a
    // sync succeeded for.
    watched.failWrites = false;
    // The count already includes the failed attempt, so what follows is measured as a difference
    // from here.
    const int writesBefore = watched.writes;
    EXPECT_EQ(gathered.sync(SQLITE_SYNC_NORMAL), SQLITE_OK);
    EXPECT_EQ(gathered.flush(), SQLITE_OK);
    EXPECT_EQ(watched.writes, writesBefore);
    EXPECT_EQ(onDisk(folder / "log"), committed);
}

// With writes failing, a read of bytes the buffer still holds must report an error and not return
// success with contents that never reached the file. The range read, 50 to 150, lies wholly inside
// the held frame.
TEST_F(WalWriteBufferOverAWatchedFile, AReadOfHeldBytesThatCannotBeWrittenFails) {
    const std::string frame = pattern(4120, 'f');
    ASSERT_EQ(gathered.write(frame.data(), static_cast<int>(frame.size()), 0), SQLITE_OK);
    watched.failWrites = true;
    std::string into(100, '\0');
    EXPECT_NE(gathered.read(into.data(), 100, 50), SQLITE_OK);
    std::int64_t size = 0;
    EXPECT_EQ(gathered.fileSize(size), SQLITE_OK);
    // The frame neither reached the file nor stayed in the buffer: had it still been held, the
    // size would read 4120.
    EXPECT_EQ(size, 0);
}

}  // namespace wal_write_buffer_tests
}  // namespace dovede::devserver

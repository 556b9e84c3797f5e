#include "devserver/GatheredWalVfs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>

#include "devserver/WalWriteBuffer.hpp"

namespace dovede::devserver {
// Named after the file, so a unity batch holding another file's helpers of the same names
// compiles whole.
namespace gathered_wal_vfs {
namespace {

// The default VFS, which does every file's real work.
sqlite3_vfs* underlying = nullptr;
sqlite3_vfs gathered{};

// A database or log file opened through this VFS: the underlying VFS's own file object
// lives right after it, in the memory SQLite gave for both.
struct GatheredFile {
    sqlite3_file base;
    sqlite3_file* inner = nullptr;
    // On a database file: its open write-ahead log, whose held bytes go out before the
    // database publishes a commit or lets a lock go.
    GatheredFile* log = nullptr;
    // On a log: the database file it belongs to, and its gathered writes.
    GatheredFile* database = nullptr;
    std::optional<WalWriteBuffer> buffer;
};

constexpr std::size_t innerOffset =
    (sizeof(GatheredFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

GatheredFile* outer(sqlite3_file* file) { return reinterpret_cast<GatheredFile*>(file); }
sqlite3_file* inner(sqlite3_file* file) { return outer(file)->inner; }
const sqlite3_io_methods& innerMethods(sqlite3_file* file) { return *inner(file)->pMethods; }

void flushLogOf(sqlite3_file* databaseFile) {
    GatheredFile* log = outer(databaseFile)->log;
    // A failure here needs no answer: with every commit synced, bytes still held at the
    // barrier or at the end of a write transaction belong to a transaction that did not
    // commit.
    if (log && log->buffer) log->buffer->flush();
}

// ---- Methods both kinds of file share: straight to the underlying file.

int passLock(sqlite3_file* file, int lock) { return innerMethods(file).xLock(inner(file), lock); }
int passUnlock(sqlite3_file* file, int lock) { return innerMethods(file).xUnlock(inner(file), lock); }
int passCheckReservedLock(sqlite3_file* file, int* reserved) {
    return innerMethods(file).xCheckReservedLock(inner(file), reserved);
}
int passSectorSize(sqlite3_file* file) { return innerMethods(file).xSectorSize(inner(file)); }
int passDeviceCharacteristics(sqlite3_file* file) { return innerMethods(file).xDeviceCharacteristics(inner(file)); }
int passShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** mapped) {
    const auto& methods = innerMethods(file);
    if (methods.iVersion < 2 || !methods.xShmMap) return SQLITE_IOERR_SHMMAP;
    return methods.xShmMap(inner(file), page, pageSize, extend, mapped);
}
int passShmLock(sqlite3_file* file, int offset, int count, int flags) {
    const auto& methods = innerMethods(file);
    if (methods.iVersion < 2 || !methods.xShmLock) return SQLITE_IOERR_SHMLOCK;
    return methods.xShmLock(inner(file), offset, count, flags);
}
void passShmBarrier(sqlite3_file* file) {
    const auto& methods = innerMethods(file);
    if (methods.iVersion >= 2 && methods.xShmBarrier) methods.xShmBarrier(inner(file));
}
int passShmUnmap(sqlite3_file* file, int deleteFlag) {
    const auto& methods = innerMethods(file);
    if (methods.iVersion < 2 || !methods.xShmUnmap) return SQLITE_OK;
    return methods.xShmUnmap(inner(file), deleteFlag);
}
int passFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** mapped) {
    const auto& methods = innerMethods(file);
    *mapped = nullptr;
    if (methods.iVersion < 3 || !methods.xFetch) return SQLITE_OK;
    return methods.xFetch(inner(file), offset, amount, mapped);
}
int passUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* mapped) {
    const auto& methods = innerMethods(file);
    if (methods.iVersion < 3 || !methods.xUnfetch) return SQLITE_OK;
    return methods.xUnfetch(inner(file), offset, mapped);
}

// ---- The database file: the underlying file's own, but a commit's publication and a
// lock's release first write out what its log holds.

int databaseClose(sqlite3_file* file) {
    GatheredFile* self = outer(file);
    if (self->log) self->log->database = nullptr;
    const int result = innerMethods(file).xClose(inner(file));
    self->~GatheredFile();
    return result;
}
int databaseRead(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
    return innerMethods(file).xRead(inner(file), into, amount, offset);
}
int databaseWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    return innerMethods(file).xWrite(inner(file), data, amount, offset);
}
int databaseTruncate(sqlite3_file* file, sqlite3_int64 size) { return innerMethods(file).xTruncate(inner(file), size); }
int databaseSync(sqlite3_file* file, int flags) { return innerMethods(file).xSync(inner(file), flags); }
int databaseFileSize(sqlite3_file* file, sqlite3_int64* size) { return innerMethods(file).xFileSize(inner(file), size); }
int databaseFileControl(sqlite3_file* file, int operation, void* argument) {
    return innerMethods(file).xFileControl(inner(file), operation, argument);
}
int databaseShmLock(sqlite3_file* file, int offset, int count, int flags) {
    // The end of a write transaction lets its lock go: another connection may write the log
    // next, so nothing of this one's may stay behind to land over it later.
    if (flags & SQLITE_SHM_UNLOCK) flushLogOf(file);
    return passShmLock(file, offset, count, flags);
}
void databaseShmBarrier(sqlite3_file* file) {
    // SQLite passes this barrier between the two copies of the log's index header it writes
    // when it publishes a commit: the frames must be in the file before readers may see it.
    flushLogOf(file);
    passShmBarrier(file);
}

const sqlite3_io_methods databaseMethods{
    3,           databaseClose,      databaseRead,         databaseWrite,     databaseTruncate,
    databaseSync, databaseFileSize,  passLock,             passUnlock,        passCheckReservedLock,
    databaseFileControl, passSectorSize, passDeviceCharacteristics, passShmMap, databaseShmLock,
    databaseShmBarrier, passShmUnmap, passFetch,            passUnfetch,
};

// ---- The write-ahead log: writes gathered while a buffer is attached.

int logClose(sqlite3_file* file) {
    GatheredFile* self = outer(file);
    if (self->buffer) self->buffer->flush();
    if (self->database) self->database->log = nullptr;
    const int result = innerMethods(file).xClose(inner(file));
    self->~GatheredFile();
    return result;
}
int logRead(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
    GatheredFile* self = outer(file);
    if (self->buffer) return self->buffer->read(into, amount, offset);
    return innerMethods(file).xRead(inner(file), into, amount, offset);
}
int logWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    GatheredFile* self = outer(file);
    if (self->buffer) return self->buffer->write(data, amount, offset);
    return innerMethods(file).xWrite(inner(file), data, amount, offset);
}
int logTruncate(sqlite3_file* file, sqlite3_int64 size) {
    GatheredFile* self = outer(file);
    if (self->buffer) return self->buffer->truncate(size);
    return innerMethods(file).xTruncate(inner(file), size);
}
int logSync(sqlite3_file* file, int flags) {
    GatheredFile* self = outer(file);
    if (self->buffer) return self->buffer->sync(flags);
    return innerMethods(file).xSync(inner(file), flags);
}
int logFileSize(sqlite3_file* file, sqlite3_int64* size) {
    GatheredFile* self = outer(file);
    if (!self->buffer) return innerMethods(file).xFileSize(inner(file), size);
    std::int64_t found = 0;
    const int result = self->buffer->fileSize(found);
    *size = found;
    return result;
}
int logFileControl(sqlite3_file* file, int operation, void* argument) {
    GatheredFile* self = outer(file);
    // Whatever the control asks of the file, it asks it of the file as written so far.
    if (self->buffer) {
        if (const int flushed = self->buffer->flush(); flushed != SQLITE_OK) return flushed;
    }
    return innerMethods(file).xFileControl(inner(file), operation, argument);
}

const sqlite3_io_methods logMethods{
    3,        logClose,       logRead,       logWrite,          logTruncate,
    logSync,  logFileSize,    passLock,      passUnlock,        passCheckReservedLock,
    logFileControl, passSectorSize, passDeviceCharacteristics, passShmMap, passShmLock,
    passShmBarrier, passShmUnmap, passFetch, passUnfetch,
};

// ---- The VFS: opens database and log files wrapped, every other file as the default VFS
// does, and hands the rest of its work to it.

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const bool isDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const bool isLog = (flags & SQLITE_OPEN_WAL) != 0;
    // Journals, temporary files: the default VFS's file in the same memory, its own methods.
    if (!isDatabase && !isLog) return underlying->xOpen(underlying, name, file, flags, outFlags);
    auto* innerFile = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + innerOffset);
    innerFile->pMethods = nullptr;
    const int result = underlying->xOpen(underlying, name, innerFile, flags, outFlags);
    if (result != SQLITE_OK) {
        if (innerFile->pMethods) innerFile->pMethods->xClose(innerFile);
        file->pMethods = nullptr;
        return result;
    }
    auto* self = new (file) GatheredFile{};
    self->inner = innerFile;
    self->base.pMethods = isDatabase ? &databaseMethods : &logMethods;
    if (isLog) {
        // The log's name is one SQLite made for its database, which names that database's
        // file object: gathering needs it, or a lock's release could leave bytes behind.
        sqlite3_file* owner = sqlite3_database_file_object(name);
        if (owner && owner->pMethods == &databaseMethods) {
            self->database = outer(owner);
            self->database->log = self;
            self->buffer.emplace(innerFile);
        }
    }
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDirectory) { return underlying->xDelete(underlying, name, syncDirectory); }
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    return underlying->xAccess(underlying, name, flags, result);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return underlying->xFullPathname(underlying, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return underlying->xDlOpen(underlying, name); }
void vfsDlError(sqlite3_vfs*, int size, char* message) { underlying->xDlError(underlying, size, message); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return underlying->xDlSym(underlying, handle, symbol); }
void vfsDlClose(sqlite3_vfs*, void* handle) { underlying->xDlClose(underlying, handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return underlying->xRandomness(underlying, size, out); }
int vfsSleep(sqlite3_vfs*, int microseconds) { return underlying->xSleep(underlying, microseconds); }
int vfsCurrentTime(sqlite3_vfs*, double* now) { return underlying->xCurrentTime(underlying, now); }
int vfsLastError(sqlite3_vfs*, int size, char* message) { return underlying->xGetLastError(underlying, size, message); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return underlying->xCurrentTimeInt64(underlying, now); }
int vfsSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return underlying->xSetSystemCall(underlying, name, call);
}
sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs*, const char* name) { return underlying->xGetSystemCall(underlying, name); }
const char* vfsNextSystemCall(sqlite3_vfs*, const char* name) { return underlying->xNextSystemCall(underlying, name); }

const char* registered() {
    if (sqlite3_initialize() != SQLITE_OK) return nullptr;
    underlying = sqlite3_vfs_find(nullptr);
    if (!underlying) return nullptr;
    gathered.iVersion = std::min(underlying->iVersion, 3);
    gathered.szOsFile = static_cast<int>(innerOffset) + underlying->szOsFile;
    gathered.mxPathname = underlying->mxPathname;
    gathered.zName = "dovede-gathered-wal";
    gathered.xOpen = vfsOpen;
    gathered.xDelete = vfsDelete;
    gathered.xAccess = vfsAccess;
    gathered.xFullPathname = vfsFullPathname;
    gathered.xDlOpen = vfsDlOpen;
    gathered.xDlError = vfsDlError;
    gathered.xDlSym = vfsDlSym;
    gathered.xDlClose = vfsDlClose;
    gathered.xRandomness = vfsRandomness;
    gathered.xSleep = vfsSleep;
    gathered.xCurrentTime = vfsCurrentTime;
    gathered.xGetLastError = vfsLastError;
    gathered.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    gathered.xSetSystemCall = vfsSetSystemCall;
    gathered.xGetSystemCall = vfsGetSystemCall;
    gathered.xNextSystemCall = vfsNextSystemCall;
    if (sqlite3_vfs_register(&gathered, 0) != SQLITE_OK) return nullptr;
    return gathered.zName;
}

}  // namespace
}  // namespace gathered_wal_vfs

const char* GatheredWalVfs::name() {
    static const char* const once = gathered_wal_vfs::registered();
    return once;
}

}  // namespace dovede::devserver

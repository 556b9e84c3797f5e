#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelope.hpp"
#include "core/storage/eventlog/WorkspaceEventLogFile.hpp"
#include "core/support/files/FileOperations.hpp"

namespace dovede {

// One shared project's "shared-events-cache.json": compact JSON with sorted keys, escaped
// slashes and whole-second dates, replaced through a temporary file beside it. A cache that
// cannot be used for any reason reads as no cache (the project is then rebuilt from the
// server). Saving refuses a list that breaks the envelope or agent task checks.
//
// Writes go through the project cache writer, which serialises them; `load` may run on the
// main thread at the same time and sees the old file or the new one. The writer adds
// envelopes by overwriting the document's closing in place under a rollback journal beside
// the file (see WorkspaceEventLogFile); every cache file of the process is read, rolled
// back and written in place under one lock, so a read never sees half of such an append,
// and a journal that a crash left is rolled back by the next load, save or append.
class SharedProjectEventCacheStore {
public:
    // Why a save wrote nothing.
    struct SaveFailure {
        enum class Kind {
            // The events break the envelope checks or do not replay.
            invalidEvents,
            // The folder or the file could not be written.
            fileSystem,
        };
        Kind kind = Kind::fileSystem;
        std::string description;
        friend bool operator==(const SaveFailure&, const SaveFailure&) = default;
    };

    // A loaded document with what its checks ended in: the agent state of its tasks after
    // the replay (records only, no history), so that later envelopes are checked alone.
    struct Checked {
        SharedProjectEventCacheEnvelope document;
        WorkspaceSnapshot replayed;
    };

    // Which file the path named when it was looked at: a file replaced, cut or written by
    // anyone else has another stamp.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    // The largest cache read. A cache of 10,000 envelopes takes 5.1 MB and one of 100,000
    // about 50 MB (the shared cache benchmarks); 256 MiB holds some 500,000, five times the
    // largest project measured. A larger file is refused before any of it is read, and
    // the project is rebuilt from the server as for any cache that cannot be used.
    static constexpr std::uint64_t maximumFileBytes = std::uint64_t{256} << 20;

    // Touches nothing on disk. `files` are the file system calls of the journal and the
    // in-place append, replaced by tests.
    explicit SharedProjectEventCacheStore(std::filesystem::path url, std::shared_ptr<FileOperations> files = nullptr);

    const std::filesystem::path& url() const { return url_; }

    // The cached document, or absent when there is none that can be used: missing,
    // unreadable, of an unknown version, or failing the checks.
    std::optional<SharedProjectEventCacheEnvelope> load() const;
    // The same read, answering the state the checks ended in.
    std::optional<Checked> loadChecked() const;
    std::expected<void, SaveFailure> save(const SharedProjectEventCacheEnvelope& document) const;
    // Deletes the file (and a journal beside it); every failure is ignored.
    void clear() const;

    // The file's stamp, or none when there is no regular file.
    std::optional<Stamp> stamp() const;
    // The file's length and its last `size` bytes.
    std::expected<WorkspaceEventLogFile::Ends, PlatformFileError> readEnd(std::size_t size) const;
    // Replaces the document's closing `oldTail` (the file being `length` bytes long) with
    // `newTail` under the rollback journal.
    std::expected<WorkspaceEventLogFile::TailReplacement, PlatformFileError> replaceTail(
        std::uint64_t length, std::string_view oldTail, std::string_view newTail) const;
    // The journal beside the file ("." + name + ".tmp").
    std::filesystem::path journalFile() const;

    // The bytes that close a document of these numbers: the end of the events array and
    // the two keys after it.
    static std::string closing(std::int64_t latestSequence, std::int64_t schemaVersion);
    // One envelope's text as it stands inside the events array.
    static void appendEnvelopeText(std::string& out, const SharedWorkspaceEventEnvelope& envelope);

    // The envelope checks and the agent task replay over the empty snapshot.
    static bool passesChecks(const std::vector<SharedWorkspaceEventEnvelope>& events);

    // Stores are equal when they are the same file.
    friend bool operator==(const SharedProjectEventCacheStore& a, const SharedProjectEventCacheStore& b) {
        return a.url_ == b.url_;
    }

private:
    // Undoes an append a crash cut short, as its journal says; false when it could not.
    bool rollBackInterruptedAppend() const;

    std::filesystem::path url_;
    std::shared_ptr<FileOperations> files_;
};

}  // namespace dovede

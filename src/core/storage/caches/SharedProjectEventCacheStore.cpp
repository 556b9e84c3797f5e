#include "core/storage/caches/SharedProjectEventCacheStore.hpp"

#include <sys/stat.h>

#include <mutex>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"
#include "core/storage/caches/SharedProjectEventCacheReading.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/files/PosixFileOperations.hpp"

namespace dovede {

namespace {

constexpr json::WriteOptions cacheWriting{.pretty = false, .escapeSlashes = true};

// Held while a cache file is read, rolled back or overwritten in place: the main thread's
// reads and the writer's in-place appends never overlap, so a read sees a whole document.
// Whole replacements rename a finished file into place and need no lock to be read.
std::mutex& cacheFileAccess() {
    static std::mutex access;
    return access;
}

}  // namespace

SharedProjectEventCacheStore::SharedProjectEventCacheStore(std::filesystem::path url,
                                                           std::shared_ptr<FileOperations> files)
    : url_(std::move(url)), files_(files ? std::move(files) : PosixFileOperations::shared()) {}

bool SharedProjectEventCacheStore::passesChecks(const std::vector<SharedWorkspaceEventEnvelope>& events) {
    if (!AgentTaskReplay::validateGroups(events)) return false;
    return AgentTaskReplay::replayedPayloads(events).has_value();
}

std::filesystem::path SharedProjectEventCacheStore::journalFile() const {
    return WorkspaceEventLogFile::journalFile(url_);
}

bool SharedProjectEventCacheStore::rollBackInterruptedAppend() const {
    return WorkspaceEventLogFile::rollBack(*files_, url_).has_value();
}

std::optional<SharedProjectEventCacheStore::Checked> SharedProjectEventCacheStore::loadChecked() const {
    std::optional<SharedProjectEventCacheEnvelope> document;
    {
        // Held while the file is read, which is while it is decoded: it is read as it is
        // decoded, so that its text is never held beside the envelopes.
        const std::scoped_lock lock(cacheFileAccess());
        // A half-done append is undone before the file is read; a journal that cannot be
        // rolled back leaves a file that may be torn, which is no cache.
        if (!rollBackInterruptedAppend()) return std::nullopt;
        if (!PlatformFiles::exists(url_)) return std::nullopt;
        auto stream = PlatformFileStream::open(url_, maximumFileBytes);
        if (!stream) return std::nullopt;
        document = SharedProjectEventCacheReading::decodeFileOnTape(*stream);
        if (!document) {
            // What the tape leaves is read again through nlohmann's road, which decides.
            stream = PlatformFileStream::open(url_, maximumFileBytes);
            if (!stream) return std::nullopt;
            auto streamed = SharedProjectEventCacheReading::decodeStreamed(*stream);
            if (!streamed) return std::nullopt;
            document = std::move(*streamed);
        }
    }
    if (document->schemaVersion < 1 || document->schemaVersion > SharedProjectEventCacheEnvelope::currentSchemaVersion) {
        return std::nullopt;
    }
    if (!AgentTaskReplay::validateGroups(document->events)) return std::nullopt;
    auto replayed = AgentTaskReplay::replayedPayloads(document->events);
    if (!replayed) return std::nullopt;
    return Checked{std::move(*document), std::move(*replayed)};
}

std::optional<SharedProjectEventCacheEnvelope> SharedProjectEventCacheStore::load() const {
    auto checked = loadChecked();
    if (!checked) return std::nullopt;
    return std::move(checked->document);
}

std::expected<void, SharedProjectEventCacheStore::SaveFailure> SharedProjectEventCacheStore::save(
    const SharedProjectEventCacheEnvelope& document) const {
    if (!passesChecks(document.events)) {
        return std::unexpected(SaveFailure{SaveFailure::Kind::invalidEvents, "The cached events do not replay."});
    }
    if (auto made = PlatformFiles::createFolder(url_.parent_path()); !made) {
        return std::unexpected(SaveFailure{SaveFailure::Kind::fileSystem, made.error().description});
    }
    const auto bytes = json::serialize(json::encode(document), cacheWriting);
    {
        // A journal left beside the file belongs to the file being replaced: rolled back
        // later, it would cut into the new one.
        const std::scoped_lock lock(cacheFileAccess());
        if (auto rolledBack = WorkspaceEventLogFile::rollBack(*files_, url_); !rolledBack) {
            return std::unexpected(SaveFailure{SaveFailure::Kind::fileSystem, rolledBack.error().description});
        }
    }
    if (auto written = PlatformAtomicReplace::write(bytes, url_); !written) {
        return std::unexpected(SaveFailure{SaveFailure::Kind::fileSystem, written.error().description});
    }
    return {};
}

void SharedProjectEventCacheStore::clear() const {
    const std::scoped_lock lock(cacheFileAccess());
    (void)PlatformFiles::removeFile(url_);
    (void)PlatformFiles::removeFile(journalFile());
}

std::optional<SharedProjectEventCacheStore::Stamp> SharedProjectEventCacheStore::stamp() const {
    struct stat status {};
    if (::lstat(url_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return Stamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                 static_cast<std::uint64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
                 static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

std::expected<WorkspaceEventLogFile::Ends, PlatformFileError> SharedProjectEventCacheStore::readEnd(
    std::size_t size) const {
    const std::scoped_lock lock(cacheFileAccess());
    return WorkspaceEventLogFile::readEnds(*files_, url_, 0, size);
}

std::expected<WorkspaceEventLogFile::TailReplacement, PlatformFileError> SharedProjectEventCacheStore::replaceTail(
    std::uint64_t length, std::string_view oldTail, std::string_view newTail) const {
    const std::scoped_lock lock(cacheFileAccess());
    // An append cut short earlier is undone first, so that its journal is never replaced by
    // this one's; the file then differs from what the caller expects, and nothing is written.
    if (auto rolledBack = WorkspaceEventLogFile::rollBack(*files_, url_); !rolledBack) {
        return std::unexpected(rolledBack.error());
    }
    return WorkspaceEventLogFile::replaceTail(*files_, url_, length, oldTail, newTail);
}

std::string SharedProjectEventCacheStore::closing(std::int64_t latestSequence, std::int64_t schemaVersion) {
    return "],\"latestSequence\":" + std::to_string(latestSequence) +
           ",\"schemaVersion\":" + std::to_string(schemaVersion) + "}";
}

void SharedProjectEventCacheStore::appendEnvelopeText(std::string& out, const SharedWorkspaceEventEnvelope& envelope) {
    json::serializeAppending(out, json::encode(envelope), cacheWriting);
}

}  // namespace dovede

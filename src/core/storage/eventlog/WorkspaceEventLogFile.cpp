#include "core/storage/eventlog/WorkspaceEventLogFile.hpp"

#include <cerrno>
#include <optional>

#include "core/storage/eventlog/WorkspaceEventLogJournal.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"

namespace dovede::WorkspaceEventLogFile {
namespace {

namespace fs = std::filesystem;
using Handle = FileOperations::Handle;
using Mode = FileOperations::Mode;

// A journal holds the closing of one document, a few dozen bytes; a larger file at its name
// is a whole new log an earlier version never renamed into place.
constexpr std::uint64_t largestJournal = 64 * 1024;

// Writes the journal beside the log and makes it durable, entry and all, before the log is
// touched.
std::expected<void, PlatformFileError> writeJournal(FileOperations& files, const fs::path& log,
                                                    const WorkspaceEventLogJournal& journal) {
    const fs::path path = journalFile(log);
    auto file = files.open(path, Mode::replace);
    if (!file) return std::unexpected(file.error());
    auto written = files.writeAt(*file, 0, journal.text());
    if (written) written = files.sync(*file);
    auto closed = files.close(*file);
    if (written && !closed) written = std::unexpected(closed.error());
    if (written) written = files.syncFolder(log.parent_path());
    if (!written) {
        (void)files.remove(path);
        return std::unexpected(written.error());
    }
    return {};
}

// Puts the old tail back over whatever the append wrote and cuts the log to its old
// length; the log is flushed before the journal is removed.
std::expected<void, PlatformFileError> restore(FileOperations& files, const Handle& file,
                                               const WorkspaceEventLogJournal& journal) {
    if (auto written = files.writeAt(file, journal.length - journal.tail.size(), journal.tail); !written) {
        return written;
    }
    if (auto cut = files.truncate(file, journal.length); !cut) return cut;
    return files.sync(file);
}

std::expected<void, PlatformFileError> removeJournal(FileOperations& files, const fs::path& log) {
    if (auto removed = files.remove(journalFile(log)); !removed) return removed;
    return files.syncFolder(log.parent_path());
}

std::optional<WorkspaceEventLogJournal> readJournal(FileOperations& files, const fs::path& log,
                                                    std::expected<void, PlatformFileError>& failure) {
    auto file = files.open(journalFile(log), Mode::read);
    if (!file) {
        if (file.error().code != ENOENT) failure = std::unexpected(file.error());
        return std::nullopt;
    }
    std::optional<WorkspaceEventLogJournal> journal;
    auto size = files.size(*file);
    if (!size) {
        // A folder in the journal's place is no journal.
        if (size.error().code != EISDIR) failure = std::unexpected(size.error());
    } else if (*size <= largestJournal) {
        auto text = files.readAt(*file, 0, static_cast<std::size_t>(*size));
        if (!text) {
            failure = std::unexpected(text.error());
        } else {
            journal = WorkspaceEventLogJournal::parse(*text);
        }
    }
    (void)files.close(*file);
    return journal;
}

}  // namespace

fs::path journalFile(const fs::path& log) { return PlatformAtomicReplace::temporaryPath(log); }

std::expected<void, PlatformFileError> replaceWhole(FileOperations& files, const fs::path& log,
                                                    std::string_view bytes) {
    const fs::path temporary = PlatformAtomicReplace::uniqueTemporaryPath(log);
    auto file = files.open(temporary, Mode::create);
    if (!file) return std::unexpected(file.error());
    auto written = files.writeAt(*file, 0, bytes);
    if (written) written = files.sync(*file);
    auto closed = files.close(*file);
    if (written && !closed) written = std::unexpected(closed.error());
    if (written) written = files.rename(temporary, log);
    if (!written) {
        // Bytes that did not make it into the log are not kept: after a full disk they
        // would keep it full.
        (void)files.remove(temporary);
        return written;
    }
    (void)files.syncFolder(log.parent_path());
    return {};
}

std::expected<TailReplacement, PlatformFileError> replaceTail(FileOperations& files, const fs::path& log,
                                                              std::uint64_t length, std::string_view oldTail,
                                                              std::string_view newTail) {
    if (oldTail.size() > length || newTail.size() < oldTail.size()) return TailReplacement::fileDiffers;
    auto file = files.open(log, Mode::readWrite);
    if (!file) return TailReplacement::fileDiffers;
    const std::uint64_t tailOffset = length - oldTail.size();
    const auto size = files.size(*file);
    const auto tail = size && *size == length ? files.readAt(*file, tailOffset, oldTail.size())
                                              : std::expected<std::string, PlatformFileError>(std::string());
    if (!size || *size != length || !tail || *tail != oldTail) {
        (void)files.close(*file);
        return TailReplacement::fileDiffers;
    }

    const WorkspaceEventLogJournal journal{length, std::string(oldTail)};
    if (auto journaled = writeJournal(files, log, journal); !journaled) {
        (void)files.close(*file);
        return std::unexpected(journaled.error());
    }

    // From here on the journal can undo whatever reaches the log.
    auto written = files.writeAt(*file, tailOffset, newTail);
    if (written) written = files.sync(*file);
    if (written) {
        (void)files.close(*file);
        // Removing the journal is what makes the append final; until its folder is
        // flushed, a crash may bring the journal back and the next open undo the append,
        // which leaves the log as it was before: whole, never less.
        auto removed = files.remove(journalFile(log));
        if (removed) {
            (void)files.syncFolder(log.parent_path());
            return TailReplacement::replaced;
        }
        // The journal would undo the append at the next open: undo it now, so that the
        // caller's failure and the file agree.
        auto reopened = files.open(log, Mode::readWrite);
        if (reopened) {
            if (restore(files, *reopened, journal)) (void)removeJournal(files, log);
            (void)files.close(*reopened);
        }
        return std::unexpected(removed.error());
    }
    if (restore(files, *file, journal)) (void)removeJournal(files, log);
    (void)files.close(*file);
    return std::unexpected(written.error());
}

std::expected<bool, PlatformFileError> rollBack(FileOperations& files, const fs::path& log) {
    std::expected<void, PlatformFileError> failure;
    const auto journal = readJournal(files, log, failure);
    if (!failure) return std::unexpected(failure.error());
    if (!journal) return false;
    auto file = files.open(log, Mode::readWrite);
    if (!file) return std::unexpected(file.error());
    auto restored = restore(files, *file, *journal);
    auto closed = files.close(*file);
    if (!restored) return std::unexpected(restored.error());
    if (!closed) return std::unexpected(closed.error());
    if (auto removed = removeJournal(files, log); !removed) return std::unexpected(removed.error());
    return true;
}

std::expected<Ends, PlatformFileError> readEnds(FileOperations& files, const fs::path& log, std::size_t headSize,
                                                std::size_t tailSize) {
    auto file = files.open(log, Mode::read);
    if (!file) return std::unexpected(file.error());
    Ends ends;
    std::expected<void, PlatformFileError> read;
    if (auto size = files.size(*file); !size) {
        read = std::unexpected(size.error());
    } else {
        ends.length = *size;
        auto head = files.readAt(*file, 0, static_cast<std::size_t>(std::min<std::uint64_t>(headSize, ends.length)));
        const std::uint64_t tailLength = std::min<std::uint64_t>(tailSize, ends.length);
        auto tail = files.readAt(*file, ends.length - tailLength, static_cast<std::size_t>(tailLength));
        if (!head) {
            read = std::unexpected(head.error());
        } else if (!tail) {
            read = std::unexpected(tail.error());
        } else {
            ends.head = std::move(*head);
            ends.tail = std::move(*tail);
        }
    }
    (void)files.close(*file);
    if (!read) return std::unexpected(read.error());
    return ends;
}

}  // namespace dovede::WorkspaceEventLogFile

#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/support/files/FileOperations.hpp"
#include "core/support/files/PlatformFileError.hpp"

// How the event log file is changed on disk so that a crash at any step leaves either the
// old log or the new one. A whole file goes through a temporary file of its own (a fresh
// name per write) renamed over the log. An append overwrites only the log's end, under a
// rollback journal kept at a fixed name beside the log, so that the next open finds it;
// only the data folder's one writer (the holder of its lock) writes or rolls back a
// journal, so the fixed name is never shared, and a temporary file's name never equals it.
// A file at the journal's name that is not a whole journal (a new file an earlier version
// never renamed, or a journal cut short before the log was touched) is never taken for one.
namespace dovede::WorkspaceEventLogFile {

// The rollback journal: ".workspace-events.json.tmp" beside the log.
std::filesystem::path journalFile(const std::filesystem::path& log);

// Replaces the whole log: the bytes are written to a new temporary file and flushed, the
// temporary file is renamed over the log, and the folder is flushed (a failure of that last
// step is not reported: every reader already sees the new file). On failure the log is as
// it was and the temporary file is removed.
std::expected<void, PlatformFileError> replaceWhole(FileOperations& files, const std::filesystem::path& log,
                                                    std::string_view bytes);

enum class TailReplacement {
    replaced,
    // The log is not `length` bytes long ending in the old tail: nothing was written.
    fileDiffers,
};

// Replaces the last `oldTail.size()` bytes of the log, which must be `length` bytes long,
// with `newTail`, which is at least as long: the journal is written and flushed with its
// folder, the log is overwritten and flushed, and the journal is removed and its folder
// flushed. A failure after the log was touched writes the old tail back; when even that
// fails the journal stays, and the next `rollBack` restores the log.
std::expected<TailReplacement, PlatformFileError> replaceTail(FileOperations& files, const std::filesystem::path& log,
                                                              std::uint64_t length, std::string_view oldTail,
                                                              std::string_view newTail);

// Finishes what a journal left beside the log says: the log is restored as it was before
// the append that wrote the journal, flushed, and the journal removed. True when there was
// a journal; a file at the journal's name that is not one is left alone.
std::expected<bool, PlatformFileError> rollBack(FileOperations& files, const std::filesystem::path& log);

// The log's length, its first `headSize` bytes and its last `tailSize` bytes (fewer when
// the file is shorter).
struct Ends {
    std::uint64_t length = 0;
    std::string head;
    std::string tail;
};
std::expected<Ends, PlatformFileError> readEnds(FileOperations& files, const std::filesystem::path& log,
                                                std::size_t headSize, std::size_t tailSize);

}  // namespace dovede::WorkspaceEventLogFile

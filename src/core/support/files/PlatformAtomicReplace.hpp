#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/support/files/PlatformFileError.hpp"

namespace dovede::PlatformAtomicReplace {

// The fixed side file of `target`: "." + name + ".tmp" in the target's own folder. Only
// for a side file that must be found again at a known place by the one writer of the data
// folder (the event log's rollback journal, an attachment's staging copy); a replacement
// never writes through it.
std::filesystem::path temporaryPath(const std::filesystem::path& target);

// A fresh name for one replacement's temporary file: "." + name + "." + a random UUID +
// ".tmp" in the target's folder. No two writes share one, so neither can rename the
// other's half-written bytes into place.
std::filesystem::path uniqueTemporaryPath(const std::filesystem::path& target);

// Whether `filename` is a temporary file's name that `uniqueTemporaryPath` makes, or the
// same without ".tmp" (as earlier writes named theirs).
bool isUniqueTemporaryName(std::string_view filename);

// Replaces the whole file at `to` with `bytes`: writes them to a temporary file of its own
// (`uniqueTemporaryPath`), flushes it to disk, then renames it over the target in one
// step. A reader sees either the old file or the new one. The target's folder must exist;
// nothing is created but the temporary file, which is removed again whenever a step fails.
// Runs synchronously.
std::expected<void, PlatformFileError> write(std::string_view bytes, const std::filesystem::path& to);

// The same procedure through a temporary file of the caller's choosing, which must lie in
// the target's folder and must not exist: it is created exclusively and never through a
// link, and only a file this call created is removed on failure.
std::expected<void, PlatformFileError> writeThrough(std::string_view bytes, const std::filesystem::path& temporary,
                                                    const std::filesystem::path& to);

// Removes, from `folder` itself (not its subfolders), the regular files that a killed or
// failed write left: names `isUniqueTemporaryName` accepts, and fixed side-file names
// ("." + name + ".tmp", as earlier versions wrote every file through) except those in
// `kept`, which a later step still reads (the event log's journal). Links are never removed
// or followed. Returns the names removed; a file that cannot be removed is left.
std::vector<std::string> removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& kept);

}  // namespace dovede::PlatformAtomicReplace

#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/support/files/PlatformFileError.hpp"

// The few file operations the stores need, with failures as values carrying the
// platform's description.
namespace dovede::PlatformFiles {

// Whether anything (file, folder, link) exists at the path; false when it cannot be told.
bool exists(const std::filesystem::path& path);

// The whole content of a regular file, as PlatformFileRead::readAll reads it (no link
// followed, nothing but a regular file, at most 1 GiB).
std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path);

// The first entry on the way from `root` (exclusive) to `path` (inclusive) that is a
// symbolic link, if any; nothing for a path outside `root` or once an entry is missing.
// Data files are read and written only where this finds nothing, so a link planted inside
// the data folder cannot lead a read or a write elsewhere.
std::optional<std::filesystem::path> firstLinkBelow(const std::filesystem::path& root,
                                                    const std::filesystem::path& path);

// The refusal of a path that `firstLinkBelow` found: "Could not open “<link>”: it is a
// symbolic link inside the data folder.".
PlatformFileError linkRefusal(const std::filesystem::path& link);

// Whether a real folder or a real regular file (not a link to one) stands at the path.
bool isRealFolder(const std::filesystem::path& path);
bool isRealFile(const std::filesystem::path& path);

// Creates the folder with any missing parents, each made 0700; an existing folder is a
// success (and keeps its mode).
std::expected<void, PlatformFileError> createFolder(const std::filesystem::path& folder);

// Removes one file (never a folder's content).
std::expected<void, PlatformFileError> removeFile(const std::filesystem::path& path);

// Replaces the file's content whole by writing a private auxiliary file beside it, flushing
// it and renaming it into place; the auxiliary file is removed when a step fails.
std::expected<void, PlatformFileError> writeAtomically(std::string_view bytes, const std::filesystem::path& path);

}  // namespace dovede::PlatformFiles

#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "core/support/PlatformFileError.hpp"

// The few file operations the stores need, with failures as values carrying the
// platform's description.
namespace dovede::PlatformFiles {

// Whether anything (file, folder, link) exists at the path; false when it cannot be told.
bool exists(const std::filesystem::path& path);

// The whole content of a file.
std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path);

// Creates the folder with any missing parents; an existing folder is a success.
std::expected<void, PlatformFileError> createFolder(const std::filesystem::path& folder);

// Removes one file (never a folder's content).
std::expected<void, PlatformFileError> removeFile(const std::filesystem::path& path);

// Replaces the file's content whole by writing a private auxiliary file beside it, flushing
// it and renaming it into place; the auxiliary file is removed when a step fails.
std::expected<void, PlatformFileError> writeAtomically(std::string_view bytes, const std::filesystem::path& path);

}  // namespace dovede::PlatformFiles

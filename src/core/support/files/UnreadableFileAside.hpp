#pragma once

#include <expected>
#include <filesystem>

#include "core/support/files/PlatformFileError.hpp"

namespace dovede::UnreadableFileAside {

// Moves a file its reader could not read out of the way, beside it: "<stem>.unreadable.json",
// or "<stem>.unreadable-2.json" and on when that name is taken, so an older kept copy is
// never written over. Answers where the file now is.
std::expected<std::filesystem::path, PlatformFileError> moveAside(const std::filesystem::path& url);

}  // namespace dovede::UnreadableFileAside

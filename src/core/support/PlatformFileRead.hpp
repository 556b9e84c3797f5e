#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "core/support/PlatformFileError.hpp"

namespace dovede::PlatformFileRead {

// The whole content of the file at `path`; fails with the operating system's error of the
// step that failed (a folder at the path fails too).
std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path);

}  // namespace dovede::PlatformFileRead

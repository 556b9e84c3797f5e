#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "core/support/files/PlatformFileError.hpp"

// Reading the data files whole. Every file of the data folder is read through here, so that
// a damaged folder can make a read fail but never hang, crash or read elsewhere.
namespace dovede::PlatformFileRead {

// The largest data file read, in bytes (1 GiB). An event log of a million events takes
// well under a tenth of it; anything larger is damage (or a sparse file), and reading it
// would only exhaust the memory.
inline constexpr std::uint64_t maximumDataFileBytes = std::uint64_t{1} << 30;

// The whole content of the regular file at `path`. Fails with the operating system's error
// of the step that failed, or with a refusal when the path names a symbolic link (never
// followed), a folder, a FIFO, a device or a socket (opening never blocks on those), or a
// file larger than `maximumBytes`. The text is read into one buffer of the size the file
// claims (within the limit), so it takes its size once, never twice. `readablePadding`
// bytes past the text's end are kept allocated (their content unspecified), for a parser
// that reads a little beyond what it parses.
std::expected<std::string, PlatformFileError> readAll(const std::filesystem::path& path,
                                                      std::uint64_t maximumBytes = maximumDataFileBytes,
                                                      std::size_t readablePadding = 0);

}  // namespace dovede::PlatformFileRead

#pragma once

#include <expected>
#include <filesystem>

#include "core/support/files/PlatformFileError.hpp"

namespace dovede::UnreadableFileAside {

// Moves a file its reader could not read out of the way, beside it: "<stem>.unreadable.json",
// or "<stem>.unreadable-2.json" and on when that name is taken, so an older kept copy is
// never written over. A link at `url` is moved itself, never what it leads to. Answers where
// the file now is.
std::expected<std::filesystem::path, PlatformFileError> moveAside(const std::filesystem::path& url);

// Keeps a copy of `file`, which its reader could not read, under the name `moveAside(url)`
// would give (beside `url`, a new private file, 0600), for a file that stays where it is:
// the user's own file a trusted link leads to, kept in this program's folder rather than
// renamed in a folder of the user's. Read under the data files' bound; nothing is left
// behind when the copy fails. Answers where the copy is.
std::expected<std::filesystem::path, PlatformFileError> copyAside(const std::filesystem::path& file,
                                                                  const std::filesystem::path& url);

}  // namespace dovede::UnreadableFileAside

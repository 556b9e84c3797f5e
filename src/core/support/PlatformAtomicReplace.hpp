#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "core/support/PlatformFileError.hpp"

namespace dovede::PlatformAtomicReplace {

// The temporary file a replacement of `target` writes first: "." + name + ".tmp" in the
// target's own folder. The fixed name means a temporary file left by a failed write is
// reused by the next one.
std::filesystem::path temporaryPath(const std::filesystem::path& target);

// Replaces the whole file at `to` with `bytes`: writes them to the temporary file, flushes
// it to disk, then renames it over the target in one step. A reader sees either the old
// file or the new one. The target's folder must exist; nothing is created but the
// temporary file. On failure the target keeps its previous content and the temporary file
// may remain (the next write overwrites it). Runs synchronously; not safe for two writers
// of the same target at once.
std::expected<void, PlatformFileError> write(std::string_view bytes, const std::filesystem::path& to);

// The same procedure through a temporary file of the caller's choosing, which must lie in
// the target's folder.
std::expected<void, PlatformFileError> writeThrough(std::string_view bytes, const std::filesystem::path& temporary,
                                                    const std::filesystem::path& to);

}  // namespace dovede::PlatformAtomicReplace

#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>

#include "core/models/sync/SharedWorkspaceCacheEnvelope.hpp"
#include "core/storage/caches/SharedWorkspaceCacheError.hpp"

namespace dovede {

// The account's "shared-workspaces.json": pretty-printed with sorted keys and escaped
// slashes, replaced whole through a temporary file beside it. Version 2 is read as it is,
// version 1 without its pending creation; a missing file is the empty cache. Used on the
// main thread only.
class SharedWorkspaceCacheStore {
public:
    // The largest file read. A binding takes a few hundred bytes and a pending creation
    // less; their number follows the shared projects, never their events (the large account
    // benchmark binds 200). 4 MiB holds over ten thousand bindings; a larger file is
    // damage, refused before any of it is read.
    static constexpr std::uint64_t maximumFileBytes = std::uint64_t{4} << 20;
    // The most JSON elements read: a binding has about a dozen, so this holds some five
    // thousand bindings, and a file with more is refused before it is parsed. Within both
    // bounds the parse builds a few times the file's size plus a few MB, where a file of
    // the largest size made of short elements would take forty times its size.
    static constexpr std::size_t maximumElements = std::size_t{1} << 16;

    // Touches nothing on disk.
    explicit SharedWorkspaceCacheStore(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    std::expected<SharedWorkspaceCacheEnvelope, SharedWorkspaceCacheError> load() const;
    // Writes the envelope unchanged, creating the folder when needed. A file already there
    // that cannot be read (damaged, or of a version this build does not know) is first
    // moved aside as "shared-workspaces.unreadable.json" ("-2", "-3", … when taken), never
    // written over; when it cannot be moved nothing is written.
    std::expected<void, SharedWorkspaceCacheError> save(const SharedWorkspaceCacheEnvelope& envelope) const;
    // Moves an unreadable file aside and gives its new path; nothing when the file reads
    // or is missing.
    std::expected<std::optional<std::filesystem::path>, SharedWorkspaceCacheError> setAsideIfUnreadable() const;

    friend bool operator==(const SharedWorkspaceCacheStore&, const SharedWorkspaceCacheStore&) = default;

private:
    std::filesystem::path url_;
};

}  // namespace dovede

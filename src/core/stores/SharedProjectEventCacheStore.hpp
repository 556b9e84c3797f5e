#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/stores/SharedProjectEventCacheEnvelope.hpp"

namespace dovede {

// One shared project's "shared-events-cache.json": compact JSON with sorted keys, escaped
// slashes and whole-second dates, replaced through a temporary file beside it. A cache that
// cannot be used for any reason reads as no cache (the project is then rebuilt from the
// server). Saving refuses a list that breaks the envelope or agent task checks.
//
// Writes go through the project cache writer, which serialises them; `load` may run on the
// main thread at the same time and sees the old file or the new one.
class SharedProjectEventCacheStore {
public:
    // Why a save wrote nothing.
    struct SaveFailure {
        enum class Kind {
            // The events break the envelope checks or do not replay.
            invalidEvents,
            // The folder or the file could not be written.
            fileSystem,
        };
        Kind kind = Kind::fileSystem;
        std::string description;
        friend bool operator==(const SaveFailure&, const SaveFailure&) = default;
    };

    // Touches nothing on disk.
    explicit SharedProjectEventCacheStore(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    // The cached document, or absent when there is none that can be used: missing,
    // unreadable, of an unknown version, or failing the checks.
    std::optional<SharedProjectEventCacheEnvelope> load() const;
    std::expected<void, SaveFailure> save(const SharedProjectEventCacheEnvelope& document) const;
    // Deletes the file; every failure is ignored.
    void clear() const;

    // The envelope checks and the agent task replay over the empty snapshot.
    static bool passesChecks(const std::vector<SharedWorkspaceEventEnvelope>& events);

    friend bool operator==(const SharedProjectEventCacheStore&, const SharedProjectEventCacheStore&) = default;

private:
    std::filesystem::path url_;
};

}  // namespace dovede

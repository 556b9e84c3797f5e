#include "ReaderEntryPoints.hpp"

#include <array>
#include <fstream>
#include <string>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/storage/settings/UserDefaultsFileStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"
#include "core/support/files/WorkspaceAccountPaths.hpp"

namespace dovede::fuzz {
namespace {

namespace fs = std::filesystem;

// Writes the bytes to `path` whole, replacing what was there.
fs::path place(std::string_view bytes, const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

template <typename Result>
Outcome outcome(const Result& result) {
    return result ? Outcome::value : Outcome::error;
}

Outcome eventLog(std::string_view bytes, const fs::path& scratch) {
    // The start's own load: the read, the agent task check and the replay in one pass, and
    // for a version 1 file its conversion and the replay of the converted history.
    return outcome(JSONWorkspaceEventLog(place(bytes, scratch / "workspace-events.json")).loadSnapshot());
}

Outcome catalog(std::string_view bytes, const fs::path& scratch) {
    return outcome(JSONWorkspaceProjectCatalogStore(place(bytes, scratch / "projects.json")).loadCatalog());
}

Outcome sharedWorkspaceCache(std::string_view bytes, const fs::path& scratch) {
    return outcome(SharedWorkspaceCacheStore(place(bytes, scratch / "shared-workspaces.json")).load());
}

Outcome sharedProjectEventCache(std::string_view bytes, const fs::path& scratch) {
    return outcome(SharedProjectEventCacheStore(place(bytes, scratch / "shared-events-cache.json")).load());
}

Outcome pendingImport(std::string_view bytes, const fs::path& scratch) {
    return outcome(PendingWorkspaceImportStore(place(bytes, scratch / "pending-workspace-import.json")).load());
}

Outcome keptSharedEdits(std::string_view bytes, const fs::path& scratch) {
    // A fixed clock: a file that cannot be read is only inspected here, never moved.
    return outcome(KeptSharedEditsStore(place(bytes, scratch / "kept-shared-edits.json"), [] { return Instant{}; }).load());
}

Outcome keptInspectorDrafts(std::string_view bytes, const fs::path& scratch) {
    // The start's read: a file that does not read whole is moved aside (inside the scratch
    // folder) and said; the next input is written where it was.
    const fs::path url = place(bytes, scratch / "kept-inspector-drafts.json");
    const auto loaded = KeptInspectorDraftsStore(url).load();
    if (!loaded.setAsideNotice) return Outcome::value;
    fs::remove(scratch / "kept-inspector-drafts.unreadable.json");
    return Outcome::error;
}

Outcome userDefaults(std::string_view bytes, const fs::path& scratch) {
    // The start's read of the settings: a file that cannot be read is moved aside (inside
    // the scratch folder) and said; the next input is written where it was.
    const auto loaded = UserDefaultsFileStore(place(bytes, scratch / "user-defaults.json")).load();
    if (loaded.setAside) fs::remove(*loaded.setAside);
    return loaded.notice ? Outcome::error : Outcome::value;
}

Outcome worldModelExportState(std::string_view bytes, const fs::path& scratch) {
    // A state that cannot be read is the default one carrying the reason; the corpus's
    // readable states carry no error of their own.
    const auto state = WorldModelExportStateStore{place(bytes, scratch / "world-model-export-state.json")}.load();
    return state.lastError ? Outcome::error : Outcome::value;
}

Outcome legacyAccountLookup(std::string_view bytes, const fs::path& scratch) {
    // An older account folder holding one JSON file: the lookup proves ownership from the
    // addresses it finds in it.
    const fs::path folder = scratch / "ann-example-com";
    place(bytes, folder / "projects.json");
    return WorkspaceAccountPaths::legacyDirectory(folder, "ann@example.com") ? Outcome::value : Outcome::error;
}

constexpr std::array<Reader, 10> all{{
    {"event-log", eventLog},
    {"catalog", catalog},
    {"shared-workspace-cache", sharedWorkspaceCache},
    {"shared-project-event-cache", sharedProjectEventCache},
    {"pending-import", pendingImport},
    {"kept-shared-edits", keptSharedEdits},
    {"kept-inspector-drafts", keptInspectorDrafts},
    {"legacy-account-lookup", legacyAccountLookup},
    {"user-defaults", userDefaults},
    {"world-model-export-state", worldModelExportState},
}};

}  // namespace

std::span<const Reader> readers() { return all; }

const Reader* reader(std::string_view name) {
    for (const auto& candidate : all) {
        if (candidate.name == name) return &candidate;
    }
    return nullptr;
}

}  // namespace dovede::fuzz

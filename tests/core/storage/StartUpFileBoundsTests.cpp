// Each file read whole at start has a bound of its own, checked on the size the file claims
// before any of it is read: a file past it (here a sparse one, free to make and costly to
// read) is refused at once, through the same road as any other file that cannot be read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ReaderEntryPoints.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/storage/settings/UserDefaultsFileStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/types/JsonNumberLength.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace start_up_file_bounds_tests {

namespace fs = std::filesystem;

struct Reader {
    const char* name;
    std::uint64_t bound;
    // Reads the file; the error's sentence, or "" when the reader gives none (a cache that
    // cannot be used is simply no cache); nullopt when the file was read.
    std::function<std::optional<std::string>(const fs::path&)> read;
};

std::string limitText(std::uint64_t bytes) {
    if (bytes % (std::uint64_t{1} << 20) == 0) return "larger than the limit of " + std::to_string(bytes >> 20) + " MiB";
    return "larger than the limit of " + std::to_string(bytes >> 10) + " KiB";
}

TEST(StartUpFileBounds, AFilePastItsReadersBoundIsRefusedBeforeAnyOfItIsRead) {
    const Reader readers[] = {
        {"projects.json", JSONWorkspaceProjectCatalogStore::maximumFileBytes,
         [](const fs::path& path) -> std::optional<std::string> {
             auto loaded = JSONWorkspaceProjectCatalogStore(path).loadCatalog();
             if (loaded) return std::nullopt;
             return loaded.error().errorDescription();
         }},
        {"pending-workspace-import.json", PendingWorkspaceImportStore::maximumFileBytes,
         [](const fs::path& path) -> std::optional<std::string> {
             if (PendingWorkspaceImportStore(path).load()) return std::nullopt;
             return "";
         }},
        {"shared-workspaces.json", SharedWorkspaceCacheStore::maximumFileBytes,
         [](const fs::path& path) -> std::optional<std::string> {
             auto loaded = SharedWorkspaceCacheStore(path).load();
             if (loaded) return std::nullopt;
             return loaded.error().errorDescription();
         }},
        {"shared-events-cache.json", SharedProjectEventCacheStore::maximumFileBytes,
         [](const fs::path& path) -> std::optional<std::string> {
             if (SharedProjectEventCacheStore(path).load()) return std::nullopt;
             return "";
         }},
        {"world-model-export-state.json", WorldModelExportStateStore::maximumFileBytes,
         [](const fs::path& path) -> std::optional<std::string> {
             auto state = WorldModelExportStateStore{path}.load();
             return state.lastError;
         }},
        {"kept-inspector-drafts.json", KeptInspectorDraftsStore::maximumFileBytes,
         [](const fs::path& path) -> std::optional<std::string> {
             if (KeptInspectorDraftsStore(path).inspect()) return std::nullopt;
             return "";
         }},
        {"user-defaults.json", UserDefaultsFileStore::maximumFileBytes,
         [](const fs::path& path) -> std::optional<std::string> {
             auto loaded = UserDefaultsFileStore(path).load();
             return loaded.notice;
         }},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        testing::TemporaryFolder folder;
        const fs::path path = folder.path() / reader.name;
        testing::writeFile(path, "");
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(reader.bound + 1)), 0);
        const std::uint64_t before = PlatformFileStream::bytesReadInProcess();
        const auto refused = reader.read(path);
        EXPECT_EQ(PlatformFileStream::bytesReadInProcess(), before);
        ASSERT_TRUE(refused.has_value());
        if (!refused->empty() && reader.name != std::string("user-defaults.json")) {
            EXPECT_NE(refused->find(limitText(reader.bound)), std::string::npos) << *refused;
        }
    }
}

// A file within its byte bound whose text is all short elements (here an extra member the
// reader ignores, an array of zeros) would parse into some forty times its size: each
// reader counts the elements as it parses and refuses such a file once past its bound,
// through the same road as any file it cannot read.
TEST(StartUpFileBounds, AFileOfShortElementsWithinItsBoundIsRefusedOncePastItsElementBound) {
    struct Case {
        const char* name;
        std::uint64_t bound;
        // The document's members before the padding, without the closing brace.
        std::string head;
        // The error's sentence, "" when the reader gives none; nullopt when the file was read.
        std::function<std::optional<std::string>(const fs::path&)> read;
        // What the sentence says.
        std::string says;
    };
    const Case cases[] = {
        {"projects.json", JSONWorkspaceProjectCatalogStore::maximumFileBytes,
         R"({"catalog":{"activeProjectID":"p","projects":[]},"schemaVersion":1)",
         [](const fs::path& path) -> std::optional<std::string> {
             auto loaded = JSONWorkspaceProjectCatalogStore(path).loadCatalog();
             if (loaded) return std::nullopt;
             return loaded.error().errorDescription();
         },
         "more than " + std::to_string(JSONWorkspaceProjectCatalogStore::maximumElements) + " elements"},
        {"shared-workspaces.json", SharedWorkspaceCacheStore::maximumFileBytes, R"({"bindings":[],"schemaVersion":2)",
         [](const fs::path& path) -> std::optional<std::string> {
             auto loaded = SharedWorkspaceCacheStore(path).load();
             if (loaded) return std::nullopt;
             return loaded.error().errorDescription();
         },
         "more than " + std::to_string(SharedWorkspaceCacheStore::maximumElements) + " elements"},
        {"kept-shared-edits.json", KeptSharedEditsStore::maximumFileBytes,
         R"({"handBacks":[],"records":[],"schemaVersion":1)",
         [](const fs::path& path) -> std::optional<std::string> {
             if (KeptSharedEditsStore(path, [] { return Instant::fromUnixSeconds(std::int64_t{0}); }).load()) return std::nullopt;
             return "";
         },
         ""},
        {"kept-inspector-drafts.json", KeptInspectorDraftsStore::maximumFileBytes,
         R"({"assumptionRows":[],"composers":[],"schemaVersion":1)",
         [](const fs::path& path) -> std::optional<std::string> {
             if (KeptInspectorDraftsStore(path).inspect()) return std::nullopt;
             return "";
         },
         ""},
        {"world-model-export-state.json", WorldModelExportStateStore::maximumFileBytes,
         R"({"isEnabled":true,"pendingRetrySourceEventIDs":[])",
         [](const fs::path& path) { return WorldModelExportStateStore{path}.load().lastError; },
         "more than a retry list of " + std::to_string(WorldModelExportStateStore::maximumPendingRetries)},
        // Kept aside and said, as a damaged file is.
        {"user-defaults.json", UserDefaultsFileStore::maximumFileBytes, R"({"dovede.agentDoneWindow":"48h")",
         [](const fs::path& path) -> std::optional<std::string> {
             const auto loaded = UserDefaultsFileStore(path).load();
             if (!loaded.notice) return std::nullopt;
             EXPECT_TRUE(loaded.setAside && fs::exists(*loaded.setAside));
             return loaded.notice;
         },
         "Your settings could not be read, so Dovede started with the default ones."},
        // Refused as damaged, and left where it is for the import session to say so.
        {"pending-workspace-import.json", PendingWorkspaceImportStore::maximumFileBytes,
         R"({"contract_version":"dovede.pending-workspace-import.v1")",
         [](const fs::path& path) -> std::optional<std::string> {
             const auto loaded = PendingWorkspaceImportStore(path).load();
             if (loaded) return std::nullopt;
             EXPECT_TRUE(fs::exists(path));
             return loaded.error().errorDescription();
         },
         "Pending import recovery data could not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const fs::path path = folder.path() / c.name;
        // Exactly the bound: the head, then ',"padding":[0,0,…,0]}'.
        std::string text = c.head + R"(,"padding":[0)";
        const std::size_t closing = 2;
        while (text.size() + 2 + closing <= c.bound) text += ",0";
        text += std::string(c.bound - closing - text.size(), ' ') + "]}";
        ASSERT_EQ(text.size(), c.bound);
        testing::writeFile(path, text);
        const auto refused = c.read(path);
        ASSERT_TRUE(refused.has_value()) << "read whole";
        EXPECT_NE(refused->find(c.says), std::string::npos) << *refused;
    }
}

// A number longer than any value a file holds is damage: the parser would hold its text
// whole, twice, in buffers that grow by doubling, before saying what it is. Every reader,
// given a file it reads (its corpus's first value) with a member it does not read holding
// a number, reads it at the bound's length and refuses it one byte past, as at any length
// up to the file's own bound.
TEST(StartUpFileBounds, ANumberLongerThanAnyValueIsRefusedAsDamageByEveryReader) {
    const auto number = [](std::size_t length) { return "1." + std::string(length - 2, '0'); };
    for (const auto& reader : fuzz::readers()) {
        SCOPED_TRACE(std::string(reader.name));
        const std::string seed = testing::readFile(testing::fixturePath("fuzz-corpus") / reader.name / "value-1.json");
        const std::size_t opening = seed.find('{');
        ASSERT_NE(opening, std::string::npos);
        const auto withNumber = [&](const std::string& digits) {
            std::string text = seed;
            text.insert(opening + 1, "\"zz\":" + digits + ",");
            return text;
        };
        testing::TemporaryFolder scratch;
        EXPECT_EQ(reader.read(withNumber(number(JsonNumberLength::longestNumber)), scratch.path()), fuzz::Outcome::value);
        EXPECT_EQ(reader.read(withNumber("-" + number(JsonNumberLength::longestNumber - 1)), scratch.path()),
                  fuzz::Outcome::value);
        for (const std::size_t length : {JsonNumberLength::longestNumber + 1, std::size_t{48} << 10}) {
            SCOPED_TRACE(length);
            EXPECT_EQ(reader.read(withNumber(number(length)), scratch.path()), fuzz::Outcome::error);
        }
    }
}

// The element bounds leave a clear margin over the largest real files: a catalog of a
// thousand projects tracking 14,200 teammates' tasks between them (every task of the
// benchmarks' session scaled to 100,000 events) reads back as written.
TEST(StartUpFileBounds, TheLargestRealCatalogReadsWithinItsBounds) {
    testing::TemporaryFolder folder;
    const JSONWorkspaceProjectCatalogStore store(folder.path() / "projects.json");
    WorkspaceProjectCatalog catalog;
    const Instant at = Instant::fromUnixSeconds(std::int64_t{1'796'000'000});
    for (int n = 0; n < 1000; ++n) {
        WorkspaceProject project;
        project.id = ProjectID("project." + std::to_string(n));
        project.name = "Project " + std::to_string(n);
        project.createdAt = project.updatedAt = project.lastOpenedAt = at;
        project.trackedContextItemIDs.emplace();
        for (int task = 0; task < 15 && n * 15 + task < 14'200; ++task) {
            project.trackedContextItemIDs->insert(WorkItemID(UUID::random().uuidString()));
        }
        catalog.projects.push_back(std::move(project));
    }
    catalog.activeProjectID = catalog.projects.front().id;
    ASSERT_TRUE(store.save(catalog).has_value());
    const auto loaded = store.loadCatalog();
    ASSERT_TRUE(loaded.has_value()) << loaded.error().errorDescription();
    ASSERT_TRUE(loaded->has_value());
    EXPECT_EQ(**loaded, catalog);
}

}  // namespace start_up_file_bounds_tests
}  // namespace dovede

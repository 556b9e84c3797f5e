// Each file read whole at start has a bound of its own, checked on the size the file claims
// before any of it is read: a file past it (here a sparse one, free to make and costly to
// read) is refused at once, through the same road as any other file that cannot be read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "core/storage/settings/UserDefaultsFileStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"
#include "core/support/files/PlatformFileStream.hpp"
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

}  // namespace start_up_file_bounds_tests
}  // namespace dovede

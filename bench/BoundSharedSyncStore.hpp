#pragma once

// A store whose active shared project "project.test" lives in a real account folder (its
// bindings file and its event cache on disk), synced by the real sync client against the
// tests' in-memory event server. Shared by the sync client's benchmarks.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/ports/SyncSessionPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "support/FakeSharedEventServer.hpp"
#include "support/SharedHistoryFixture.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede::bench {

using testing::sharedHistory;

// The fastest repetition, reported beside Google Benchmark's median
// (`ComputeStatistics("min", bench::minimum)`).
inline double minimum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

struct BoundSharedSyncStore {
    std::filesystem::path folder;
    testing::StoreHarness harness;
    std::shared_ptr<testing::FakeSharedEventServer> server = std::make_shared<testing::FakeSharedEventServer>();
    std::shared_ptr<SharedWorkspaceSyncClient> client;
    std::unique_ptr<WorkspaceStore> store;

    // The server holds `serverEvents`; the bindings file puts the cursor at `cursor`, and
    // the first `cachedEvents` of the server's log are in the project's event cache.
    BoundSharedSyncStore(int serverEvents, std::int64_t cursor, int cachedEvents) {
        std::random_device random;
        folder = std::filesystem::temp_directory_path() / ("dovede-sync-bench-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        const WorkspaceRuntimePaths paths(folder);

        server->workspaceID = testing::sharedWorkspaceID;
        server->projectID = testing::sharedWorkspaceID;
        server->actor = testing::viewerUser;
        server->scheduler = &harness.scheduler;
        server->mainQueue = &harness.queue;
        server->record(sharedHistory(serverEvents));

        auto binding = testing::sharedBinding(ProjectBoardMode::personal);
        binding.lastServerSequence = cursor;
        SharedWorkspaceCacheEnvelope bindings;
        bindings.bindings = {binding};
        (void)SharedWorkspaceCacheStore(paths.sharedWorkspaceCacheURL()).save(bindings);
        if (cachedEvents > 0) {
            const std::vector<SharedWorkspaceEventEnvelope> cached(server->log.begin(),
                                                                   server->log.begin() + cachedEvents);
            SharedProjectEventCacheMemory seeding;
            (void)SharedProjectEventCacheWriter::appendNow(
                seeding, SharedProjectEventCacheStore(*paths.sharedEventCacheURL(binding.localProjectID)), cached, 0, "bench",
                [](const LogRecord&) {});
        }

        client = std::make_shared<SharedWorkspaceSyncClient>(harness.queue, SharedWorkspaceSyncClient::Hooks{},
                                                             [](const LogRecord&) {});
        auto configuration = harness.configuration();
        configuration.sharedWorkspaces = {testing::sharedTeamWorkspace()};
        configuration.loadedSession = testing::sessionOf(testing::viewerUser, "vee@example.com");
        configuration.sharedSync = client;
        store = harness.make(std::move(configuration));
        attached = syncSessionPorts(*store).account.attachSyncSession(paths, "https://workspace.example.com").has_value();
        servicesOf(*store).account.setSharedAPIClient(server);
        client->attach(sharedSyncPorts(*store));
        client->hydrateActiveSharedProjectFromCache();
    }
    BoundSharedSyncStore(const BoundSharedSyncStore&) = delete;
    BoundSharedSyncStore& operator=(const BoundSharedSyncStore&) = delete;
    ~BoundSharedSyncStore() {
        store.reset();
        client.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::int64_t cursor() const { return store->activeSharedProjectBinding()->lastServerSequence; }

    // Runs the main queue and the virtual clock, one due timer at a time, until the task
    // ends or nothing is left to run.
    template <typename T>
    std::optional<T> run(Task<T> task) {
        std::optional<T> result;
        task.start([&result](T value) { result.emplace(std::move(value)); });
        settleUntil([&] { return result.has_value(); });
        return result;
    }

    template <typename Done>
    void settleUntil(Done done) {
        harness.queue.runUntilIdle();
        while (!done()) {
            const auto due = harness.scheduler.nextDueTime();
            if (!due) break;
            harness.scheduler.advance(std::max(0.0, due->secondsSince(harness.scheduler.now())), harness.queue);
            harness.queue.runUntilIdle();
        }
    }

    bool attached = false;
};

}  // namespace dovede::bench

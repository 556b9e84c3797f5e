// A shared project painted from its event cache on disk, without the network, and the
// applies that follow: the board they build must stay the board replayed from the cache,
// while the cache is appended to in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/sync/SharedBoardReconstruction.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/ports/SyncSessionPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/storage/eventlog/WorkspaceEventLogJournal.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "support/FakeSharedEventServer.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SharedHistoryFixture.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {
namespace shared_project_cache_hydration_tests {

namespace fs = std::filesystem;
using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;

std::vector<WorkspaceEvent> payloadsOf(const Envelopes& envelopes) {
    std::vector<WorkspaceEvent> out;
    for (const auto& envelope : envelopes) out.push_back(envelope.payload);
    return out;
}

// A store bound to the server's project "project.test" in a real account folder: the
// bindings file puts the cursor where a case says and the cache file holds what it says.
class SharedProjectCacheHydrationTests : public ::testing::Test {
public:
    testing::ScratchFolder folder;
    WorkspaceRuntimePaths paths{folder.path()};
    testing::StoreHarness harness;
    std::shared_ptr<testing::FakeSharedEventServer> server = std::make_shared<testing::FakeSharedEventServer>();
    std::shared_ptr<SharedWorkspaceSyncClient> client;
    std::unique_ptr<WorkspaceStore> store;
    fs::path cacheURL = *paths.sharedEventCacheURL(ProjectID("project.test"));

    void SetUp() override {
        server->workspaceID = testing::sharedWorkspaceID;
        server->projectID = testing::sharedWorkspaceID;
        server->actor = testing::viewerUser;
        server->scheduler = &harness.scheduler;
        server->mainQueue = &harness.queue;
        server->record(testing::sharedHistory(9));
    }

    Envelopes serverEnvelopes(int from, int to) const {
        return Envelopes(server->log.begin() + (from - 1), server->log.begin() + to);
    }

    // Binds the store at `cursor` and paints the board from the cache.
    void openAt(std::int64_t cursor) {
        auto binding = testing::sharedBinding(ProjectBoardMode::personal);
        binding.lastServerSequence = cursor;
        SharedWorkspaceCacheEnvelope bindings;
        bindings.bindings = {binding};
        ASSERT_TRUE(SharedWorkspaceCacheStore(paths.sharedWorkspaceCacheURL()).save(bindings));
        client = std::make_shared<SharedWorkspaceSyncClient>(harness.queue, SharedWorkspaceSyncClient::Hooks{},
                                                             [](const LogRecord&) {});
        auto configuration = harness.configuration();
        configuration.sharedWorkspaces = {testing::sharedTeamWorkspace()};
        configuration.loadedSession = testing::sessionOf(testing::viewerUser, "vee@example.com");
        configuration.sharedSync = client;
        store = harness.make(std::move(configuration));
        ASSERT_TRUE(syncSessionPorts(*store).account.attachSyncSession(paths, "https://workspace.example.com"));
        servicesOf(*store).account.setSharedAPIClient(server);
        client->attach(sharedSyncPorts(*store));
        client->hydrateActiveSharedProjectFromCache();
    }

    void writeCache(const Envelopes& events) {
        ASSERT_TRUE(SharedProjectEventCacheStore(cacheURL).save(
            SharedProjectEventCacheEnvelope::made(SharedBoardReconstruction::highestSequence(events), events)));
    }

    void settle() {
        for (int round = 0; round < 20; ++round) {
            harness.queue.runUntilIdle();
            harness.scheduler.advance(1, harness.queue);
        }
    }
};

TEST_F(SharedProjectCacheHydrationTests, AUsableCacheShowsTheBoardAndCursorWithoutTheNetwork) {
    struct Case {
        const char* name;
        std::function<void(SharedProjectCacheHydrationTests&)> prepare;
        std::int64_t cursor;
        // The server events the board shows; none when the cache reads as no cache.
        std::optional<int> shownUpTo;
    };
    const std::vector<Case> cases = {
        {"the whole cache at its cursor", [](auto& t) { t.writeCache(t.serverEnvelopes(1, 6)); }, 6, 6},
        {"envelopes above the cursor are left to the network", [](auto& t) { t.writeCache(t.serverEnvelopes(1, 6)); }, 4, 4},
        {"a half-done append is rolled back first",
         [](auto& t) {
             t.writeCache(t.serverEnvelopes(1, 4));
             const std::string before = testing::readFile(t.cacheURL);
             t.writeCache(t.serverEnvelopes(1, 6));
             const std::string closing = R"(],"latestSequence":4,"schemaVersion":1})";
             ASSERT_TRUE(before.ends_with(closing));
             testing::writeFile(WorkspaceEventLogFile::journalFile(t.cacheURL),
                                WorkspaceEventLogJournal{before.size(), closing}.text());
         },
         6, 4},
        {"no cache file", [](auto&) {}, 6, std::nullopt},
        {"bytes that do not read", [](auto& t) { testing::writeFile(t.cacheURL, "{\"events\":["); }, 6, std::nullopt},
        {"an unknown version",
         [](auto& t) {
             t.writeCache(t.serverEnvelopes(1, 6));
             std::string bytes = testing::readFile(t.cacheURL);
             bytes.replace(bytes.find("\"schemaVersion\":1"), 17, "\"schemaVersion\":9");
             testing::writeFile(t.cacheURL, bytes);
         },
         6, std::nullopt},
        {"two events under one sequence",
         [](auto& t) {
             auto events = t.serverEnvelopes(1, 6);
             events[5].serverSequence = 5;
             testing::writeFile(t.cacheURL, json::serialize(json::encode(SharedProjectEventCacheEnvelope::made(6, events)),
                                                            {.pretty = false, .escapeSlashes = true}));
         },
         6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        store.reset();
        client.reset();
        c.prepare(*this);
        openAt(c.cursor);
        settle();

        EXPECT_TRUE(server->listings.empty()) << "the cache was painted without asking the server";
        EXPECT_EQ(store->activeSharedProjectBinding()->lastServerSequence, c.cursor);
        if (c.shownUpTo) {
            const auto expected = WorkspaceReducer::replay(payloadsOf(serverEnvelopes(1, *c.shownUpTo)));
            EXPECT_EQ(store->snapshot().workItems, expected.workItems);
            EXPECT_EQ(store->snapshot().eventHistory, expected.eventHistory);
            EXPECT_FALSE(fs::exists(WorkspaceEventLogFile::journalFile(cacheURL)));
        } else {
            EXPECT_TRUE(store->snapshot().eventHistory.empty());
            EXPECT_TRUE(store->snapshot().workItems.empty());
            EXPECT_EQ(store->sync().sharedCachedEventCount(ProjectID("project.test")), std::nullopt);
        }
    }
}

TEST_F(SharedProjectCacheHydrationTests, AppliesAfterHydrationKeepTheBoardEqualToTheCacheReplayed) {
    writeCache(serverEnvelopes(1, 3));
    openAt(3);
    const auto inode = SharedProjectEventCacheStore(cacheURL).stamp()->inode;

    struct Step {
        const char* name;
        // The envelopes handed to the apply (from the server's log) and the latest sequence.
        std::vector<int> handed;
        std::int64_t latest;
        // The server's log grows to this many events first.
        int serverHolds = 9;
    };
    const std::vector<Step> steps = {
        {"the next envelope", {4}, 4},
        {"two at once, handed over backwards", {6, 5}, 6},
        {"one the board holds, again with a new one", {6, 7}, 7},
        {"a gap: the server's listing fills it", {9}, 9},
        {"a repeat of everything held", {1, 2, 3}, 9},
        {"the events another member wrote meanwhile", {10, 11, 12}, 12, 12},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        while (static_cast<int>(server->log.size()) < step.serverHolds) {
            server->record(testing::sharedHistory(1, static_cast<int>(server->log.size()) + 1));
        }
        Envelopes handed;
        for (const int n : step.handed) handed.push_back(server->log[static_cast<std::size_t>(n - 1)]);
        std::optional<SharedWorkspaceSyncClient::ApplyResult> applied;
        auto task = client->applyEvents(handed, step.latest, *store->activeSharedProjectBinding());
        task.start([&](SharedWorkspaceSyncClient::ApplyResult result) { applied = std::move(result); });
        settle();
        ASSERT_TRUE(applied);
        ASSERT_TRUE(*applied) << (applied->error().error ? applied->error().error->sentence() : "cancelled");
        EXPECT_EQ(store->activeSharedProjectBinding()->lastServerSequence, step.latest);

        const auto cached = SharedProjectEventCacheStore(cacheURL).load();
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->events, serverEnvelopes(1, static_cast<int>(step.latest)));
        const auto replayed = SharedBoardReconstruction::replayShared(cached->events);
        EXPECT_EQ(store->snapshot().workItems, replayed.workItems);
        EXPECT_EQ(store->snapshot().eventHistory, replayed.eventHistory);
        EXPECT_EQ(store->sync().sharedCachedEventCount(ProjectID("project.test")), step.latest);
        EXPECT_EQ(SharedProjectEventCacheStore(cacheURL).stamp()->inode, inode) << "the cache was rewritten whole";
    }
}

}  // namespace shared_project_cache_hydration_tests
}  // namespace dovede

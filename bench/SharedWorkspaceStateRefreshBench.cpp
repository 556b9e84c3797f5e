// The first shared refresh of an account that already has 200 server workspaces: every
// workspace is new, so every one is bound and gets a catalog entry. Reports how often the
// bindings file and the catalog were written per refresh.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/sync/ports/SharedRefreshStoring.hpp"
#include "core/sync/SharedWorkspaceStateRefresh.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/FileReplacementCounter.hpp"
#include "support/SharedListingFixtures.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/AuthSessionProvider.hpp"

namespace {

using namespace dovede;

// Makes an empty folder under a random name, so iterations do not share data. The caller removes
// it.
std::filesystem::path freshFolder() {
    std::random_device random;
    auto folder = std::filesystem::temp_directory_path() / ("dovede-refresh-bench-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_FirstRefreshOfManyWorkspaces(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<SharedWorkspace> listing;
    for (int n = 1; n <= count; ++n) listing.push_back(listingfixture::workspace(n));
    // Overwritten by each iteration, not summed, so the counters report the last refresh.
    double bindingWrites = 0;
    double catalogWrites = 0;

    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = freshFolder();
        {
            // This block ends before the folder is removed, so the store and the counters are gone
            // by then. The queue, scheduler, executor and client pointer are declared ahead of the
            // store, which is built on references to them and is therefore destroyed first.
            ManualMainQueue queue;
            VirtualScheduler scheduler;
            InlineBackgroundExecutor executor;
            std::shared_ptr<testing::FakeSharedWorkspaceAPIClient> client;
            WorkspaceStore::Configuration configuration;
            configuration.clock = [&scheduler] { return scheduler.now(); };
            // Shares ownership with an empty pointer: the store gets a pointer to the local
            // scheduler that never deletes it.
            configuration.dataClock = std::shared_ptr<const WorkspaceClock>(std::shared_ptr<void>(), &scheduler);
            configuration.runtimePathsResolver =
                [folder](const std::string&) -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
                return WorkspaceRuntimePaths(folder);
            };
            // Keeps a second hold on the fake client the store is given, so that the benchmark can
            // script its answers.
            configuration.sharedAPIClientFactory =
                [&client](const std::string& url) -> std::shared_ptr<SharedWorkspaceAPIClienting> {
                client = std::make_shared<testing::FakeSharedWorkspaceAPIClient>(url);
                return client;
            };
            WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
            AuthSession session;
            session.user.email = "ann@example.com";
            session.tokens.accessToken = "access";
            store.loadWorkspace(session, "https://workspace.example.com", {});
            queue.runUntilIdle();
            // `client` is null until the store has called the factory, so the load and the drained
            // queue have to come first.
            client->workspaceListings.push_back(listing);
            SharedWorkspaceStateRefresh refresh(sharedRefreshPorts(store), {});
            // Created after the load, so that files written while loading do not count towards the
            // refresh.
            testing::FileReplacementCounter bindingsFile(WorkspaceRuntimePaths(folder).sharedWorkspaceCacheURL());
            testing::FileReplacementCounter catalogFile(WorkspaceRuntimePaths(folder).projectCatalogURL);
            state.ResumeTiming();

            // Still empty after the queue is drained if the refresh never finished, which the
            // check below reports as an error.
            std::optional<SharedRefreshOutcome> outcome;
            refresh.run().start([&](SharedRefreshOutcome value) { outcome = value; });
            queue.runUntilIdle();

            state.PauseTiming();
            // A refreshed outcome alone is not enough: with 200 workspaces listed, 200 bindings
            // must exist, or the write counts would describe a partial refresh.
            if (!outcome || *outcome != SharedRefreshOutcome::refreshed() ||
                store.sharedProjectBindings().size() != listing.size()) {
                state.SkipWithError("the refresh did not bind every workspace");
            }
            bindingWrites = static_cast<double>(bindingsFile.count());
            catalogWrites = static_cast<double>(catalogFile.count());
        }
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["bindings_file_writes"] = bindingWrites;
    state.counters["catalog_writes"] = catalogWrites;
}
// No fixed iteration count: the library repeats until its timing is steady enough, each time from
// a new folder and store.
BENCHMARK(BM_FirstRefreshOfManyWorkspaces)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

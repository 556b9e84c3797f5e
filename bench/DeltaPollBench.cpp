// The active shared project's delta poll in the foreground: what one poll costs on the main
// thread when the server has nothing new and when it has 100 new envelopes, for a project
// whose cursor stands at 100,000 and whose board holds 25,000 tasks. The server client and
// the sync client are stand-ins that answer at once, so this measures the poll's own work
// (session, staleness guards, handing the envelopes over, recording the status), not the
// transfer or the application of the events to the board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/WorkspaceEvent.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/InlineBackgroundExecutor.hpp"
#include "core/support/ManualMainQueue.hpp"
#include "core/support/VirtualScheduler.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"

using namespace dovede;

namespace {

const UUID workspace = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5aff");
const UUID user = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a01");
constexpr std::int64_t cursor = 100'000;

// Takes the envelopes and applies nothing.
class ApplyingNothing final : public SharedWorkspaceSyncing {
public:
    std::size_t applied = 0;
    Task<bool> submitSharedCommand(WorkspaceCommand, SharedWriteKind) override { co_return true; }
    Task<SharedWriteResult> claimWorkItemWrite(WorkItemID, std::optional<WorkspaceCommandID>) override {
        co_return SharedWriteResult::landed();
    }
    Task<SharedWriteResult> releaseWorkItemWrite(WorkItemID, std::optional<WorkspaceCommandID>) override {
        co_return SharedWriteResult::landed();
    }
    Task<std::expected<void, SharedEventsApplyFailure>> applySharedEvents(std::vector<SharedWorkspaceEventEnvelope> envelopes,
                                                                          std::int64_t,
                                                                          SharedWorkspaceProjectBinding) override {
        applied += envelopes.size();
        co_return std::expected<void, SharedEventsApplyFailure>{};
    }
    Task<void> refreshSharedWorkspaceState() override { co_return; }
    void hydrateActiveSharedProjectFromCache() override {}
    Task<void> reloadActiveSharedProject() override { co_return; }
    void restoreKeptSharedEdits() override {}
    void forgetSharedEdits() override {}
};

std::vector<SharedWorkspaceEventEnvelope> newEnvelopes(std::int64_t count) {
    std::vector<SharedWorkspaceEventEnvelope> out;
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(cursor + i);
        out.emplace_back(1, cursor + i, WorkspaceEventID("event." + n), WorkspaceCommandID("command." + n), workspace,
                         workspace, user, "workItemCreated", Instant{}, WorkspaceEvent(events::WorkItemCreated{}));
    }
    return out;
}

void BM_DeltaPoll(benchmark::State& state) {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    const ProjectID project("shared.6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5aff");

    WorkspaceStore::Configuration configuration;
    for (int i = 0; i < 25'000; ++i) {
        WorkItem item;
        item.id = WorkItemID("task." + std::to_string(i));
        item.title = "Task " + std::to_string(i);
        configuration.snapshot.workItems.emplace(item.id, item);
    }
    configuration.clock = [&scheduler] { return scheduler.now(); };
    configuration.projectCatalog =
        WorkspaceProjectCatalog{{WorkspaceProject{project, "Launch", Instant{}, Instant{}, Instant{}, std::nullopt,
                                                  std::nullopt, std::nullopt}},
                                project};
    configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
        project, workspace, workspace, "Team", "Launch", SharedWorkspaceRole::member, cursor, ProjectBoardMode::personal)};
    configuration.loadedSession = AuthSession{AuthUser{user, "ann@example.com", std::nullopt, Instant{}}, AuthTokens{"a", "r"}};
    auto sync = std::make_shared<ApplyingNothing>();
    configuration.sharedSync = sync;
    WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
    auto client = std::make_shared<testing::FakeSharedWorkspaceAPIClient>();
    store.setSharedAPIClient(client);
    store.setAgentBoardAcquiredProjectID(project);

    const auto fresh = newEnvelopes(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        client->listEventsResults.push_back(fresh);
        client->calls.clear();
        client->eventsRequests.clear();
        state.ResumeTiming();
        bool refreshed = false;
        store.tasks().start(store.pollActiveSharedProjectDelta(),
                            [&](SharedRefreshOutcome outcome) { refreshed = outcome == SharedRefreshOutcome::refreshed(); });
        queue.runUntilIdle();
        if (!refreshed) state.SkipWithError("the poll did not refresh");
    }
}
BENCHMARK(BM_DeltaPoll)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

// The Teams pane over the offscreen platform: a reload of the teams that changed one team,
// from the store's new state to the pane laid out again. Cards are kept by team id, so
// only the changed team's card is drawn anew. Goal: under 16 ms for 100 teams of 50
// members each.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/settings/teams/TeamsPane.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "SmokeRun.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace teams_pane_reload_bench {
namespace {

using namespace dovede;

UUID numbered(int kind, int n) {
    char text[37];
    std::snprintf(text, sizeof text, "%08d-0000-0000-0000-%012d", kind, n);
    return *UUID::parse(text);
}

// `teamCount` teams the viewer owns, each with `memberCount` members (a few owners), two
// pending invitations and a project.
std::vector<SharedTeam> teams(int teamCount, int memberCount) {
    std::vector<SharedTeam> made;
    for (int t = 0; t < teamCount; ++t) {
        SharedTeam team;
        team.id = numbered(1, t);
        team.name = "Team " + std::to_string(t);
        team.role = SharedWorkspaceRole::owner;
        for (int m = 0; m < memberCount; ++m) {
            SharedTeamMember member;
            member.id = numbered(2, t * 1000 + m);
            member.userID = numbered(3, m);
            member.email = "person" + std::to_string(m) + "@example.com";
            if (m % 2 == 0) member.displayName = "Person " + std::to_string(m) + " Lima";
            member.role = m % 10 == 0 ? SharedWorkspaceRole::owner : SharedWorkspaceRole::member;
            team.members.push_back(std::move(member));
        }
        for (int i = 0; i < 2; ++i) {
            SharedTeamInvite invite;
            invite.id = numbered(4, t * 10 + i);
            invite.invitedEmail = "guest" + std::to_string(i) + "@example.com";
            invite.status = "pending";
            team.invites.push_back(std::move(invite));
        }
        team.workspaceIDs = {numbered(5, t)};
        made.push_back(std::move(team));
    }
    return made;
}

void BM_TeamsReloadOneChangedToLayout(benchmark::State& state) {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    WorkspaceStore::Configuration configuration;
    configuration.clock = [&scheduler] { return scheduler.now(); };
    WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
    auto listed = teams(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    store.teams().setTeamsState(TeamsLoadState::loaded(listed));
    app::TeamsPane pane(app::ScreenStores::teams(store));
    pane.resize(760, 900);
    pane.show();
    QCoreApplication::processEvents();
    bool renamed = false;
    for (auto _ : state) {
        state.PauseTiming();
        renamed = !renamed;
        listed[listed.size() / 2].name = renamed ? "Renamed team" : "Team again";
        auto reload = TeamsLoadState::loaded(listed);
        state.ResumeTiming();
        store.teams().setTeamsState(std::move(reload));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["cards"] = pane.cardCount();
}
// The smoke step builds a small pane: the measured one takes a minute to lay out unoptimised.
BENCHMARK(BM_TeamsReloadOneChangedToLayout)->Args({dovede::bench::sized(100, 4), dovede::bench::sized(50, 4)})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace teams_pane_reload_bench

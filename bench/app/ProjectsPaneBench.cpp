// The Projects pane of Settings over the offscreen platform, read through the same stores
// the shell gives it. Goals, each under 16 ms:
// - a store change (one shared project renamed) to the pane laid out again, with 500
//   projects in 20 teams, a local copy of each, and 200 invitations;
// - a project's detail of 200 members, with 5,000 people in the open project (who name no
//   member), chosen and laid out;
// - a projection-clock tick (a minute on, or back) to the Invitations and to the Recently
//   Deleted pane redrawn, 200 rows each.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "SmokeRun.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace projects_pane_bench {
namespace {

using namespace dovede;

UUID numbered(int kind, int n) {
    char text[37];
    std::snprintf(text, sizeof text, "%08d-0000-0000-0000-%012d", kind, n);
    return *UUID::parse(text);
}

SharedWorkspaceMember member(int workspace, int n, SharedWorkspaceRole role) {
    SharedWorkspaceMember made;
    made.id = numbered(2, workspace * 1000 + n);
    made.userID = numbered(3, n);
    made.email = "person" + std::to_string(n) + "@example.com";
    made.role = role;
    return made;
}

// Shared project `n`, owned by one of `teams` teams (or by the viewer when `teams` is 0),
// with `members` members, one project and a pending invitation.
SharedWorkspace workspace(int n, int teams, int members) {
    SharedWorkspace made;
    made.id = numbered(1, n);
    made.name = "Project " + std::to_string(n);
    made.role = SharedWorkspaceRole::owner;
    if (teams > 0) {
        const int team = n % teams;
        made.ownerTeam = SharedWorkspaceOwnerTeam{numbered(5, team), "Team " + std::to_string(team),
                                                  TeamCreationPolicy::everyone, SharedWorkspaceRole::owner};
        made.ownerTeamID = made.ownerTeam->id;
    }
    for (int m = 0; m < members; ++m) {
        made.members.push_back(member(n, m, m == 0 ? SharedWorkspaceRole::owner : SharedWorkspaceRole::member));
    }
    SharedWorkspaceInvite invite;
    invite.id = numbered(6, n);
    invite.workspaceID = made.id;
    invite.invitedEmail = "guest" + std::to_string(n) + "@example.com";
    invite.status = "pending";
    made.invites = {invite};
    SharedWorkspaceProject project;
    project.id = numbered(7, n);
    project.workspaceID = made.id;
    made.projects = {project};
    return made;
}

std::vector<InboundInvitation> invitations(int count, Instant now) {
    std::vector<InboundInvitation> made;
    for (int i = 0; i < count; ++i) {
        SharedWorkspaceInvite invite;
        invite.id = numbered(8, i);
        invite.workspaceID = numbered(9, i);
        invite.invitedEmail = "me@example.com";
        invite.status = "pending";
        invite.expiresAt = now.addingSeconds(3600.0 * (1 + i % 70));
        made.push_back(InboundInvitation::project(invite));
    }
    return made;
}

struct Bench {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::ProjectsSettingsSection> pane;

    explicit Bench(WorkspaceSnapshot snapshot = {}) {
        WorkspaceStore::Configuration configuration;
        configuration.clock = [this] { return scheduler.now(); };
        configuration.snapshot = std::move(snapshot);
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
    }

    // Every workspace with a local copy, as the account's bindings hold them.
    void bindEach(const std::vector<SharedWorkspace>& workspaces) {
        std::vector<SharedWorkspaceProjectBinding> bindings;
        for (const auto& listed : workspaces) {
            const auto& project = listed.projects.front();
            bindings.push_back(SharedWorkspaceProjectBinding(
                SharedWorkspaceProjectBinding::canonicalLocalProjectID(project.id), listed.id, project.id, listed.name,
                listed.name, listed.role, 0, ProjectBoardMode::personal));
        }
        store->setSharedProjectBindings(std::move(bindings));
    }

    void show() {
        pane = std::make_unique<app::ProjectsSettingsSection>(app::ScreenStores::projects(*store));
        pane->resize(1000, 900);
        pane->show();
        settle();
    }

    // Everything posted is delivered, as the event loop would: events left waiting pile up
    // over the iterations and make every later post and deletion search a longer queue.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_ProjectsPaneStoreChangeToLayout(benchmark::State& state) {
    Bench bench;
    const int count = static_cast<int>(state.range(0));
    std::vector<SharedWorkspace> listed;
    for (int n = 0; n < count; ++n) listed.push_back(workspace(n, 20, 3));
    bench.bindEach(listed);
    bench.store->setSharedWorkspaces(listed);
    bench.store->sharing().applySharedInboxForTesting(invitations(static_cast<int>(state.range(1)), bench.store->projectionNow()),
                                                      {});
    bench.show();
    bool renamed = false;
    for (auto _ : state) {
        state.PauseTiming();
        renamed = !renamed;
        listed[listed.size() / 2].name = renamed ? "Renamed project" : "Project again";
        auto changed = listed;
        state.ResumeTiming();
        bench.store->setSharedWorkspaces(std::move(changed));
        Bench::settle();
    }
    state.counters["rows"] = static_cast<double>(bench.pane->rowsInOrder().size());
}
// The smoke step lays out a small pane.
BENCHMARK(BM_ProjectsPaneStoreChangeToLayout)
    ->Args({dovede::bench::sized(500, 20), dovede::bench::sized(200, 5)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ProjectDetailOfManyMembersToLayout(benchmark::State& state) {
    const int memberCount = static_cast<int>(state.range(0));
    const int peopleCount = static_cast<int>(state.range(1));
    WorkspaceSnapshot snapshot;
    for (int p = 0; p < peopleCount; ++p) {
        Person person;
        person.id = PersonID("person." + std::to_string(p));
        person.name = "Person " + std::to_string(p) + " Lima";
        // Every other member's address is carried by a person, who never names her.
        if (p % 2 == 0) person.email = "person" + std::to_string(p) + "@example.com";
        snapshot.people.emplace(person.id, person);
    }
    Bench bench(std::move(snapshot));
    const std::vector<SharedWorkspace> listed{workspace(0, 0, memberCount), workspace(1, 0, 2)};
    bench.store->setSharedWorkspaces(listed);
    bench.show();
    for (auto _ : state) {
        // From the small project to the large one, the large one's detail drawn anew.
        state.PauseTiming();
        bench.pane->select(ProjectsPaneSelection::project(listed[1].id));
        Bench::settle();
        state.ResumeTiming();
        bench.pane->select(ProjectsPaneSelection::project(listed[0].id));
        Bench::settle();
    }
    auto* detail = qobject_cast<app::ProjectDetailPane*>(bench.pane->detail());
    state.counters["rows"] = detail ? static_cast<double>(detail->memberRowTexts().size()) : 0.0;
}
BENCHMARK(BM_ProjectDetailOfManyMembersToLayout)
    ->Args({dovede::bench::sized(200, 10), dovede::bench::sized(5000, 50)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument 1: 0 ticks under the Invitations pane, 1 under the Recently Deleted pane.
void BM_ProjectionTickToListPaneRedrawn(benchmark::State& state) {
    Bench bench;
    const int count = static_cast<int>(state.range(0));
    const Instant now = bench.store->projectionNow();
    std::vector<SharedWorkspace> listed;
    for (int n = 0; n < count; ++n) {
        auto deleted = workspace(n, 0, 2);
        deleted.deletedAt = now.addingSeconds(-60.0 * (1 + n % 2000));
        listed.push_back(std::move(deleted));
    }
    bench.store->setSharedWorkspaces(listed);
    bench.store->sharing().applySharedInboxForTesting(invitations(count, now), {});
    bench.show();
    const bool deletedPane = state.range(1) == 1;
    bench.pane->select(deletedPane ? ProjectsPaneSelection::recentlyDeleted() : ProjectsPaneSelection::invitations());
    Bench::settle();
    // A minute on and back again, so that no row's window closes however long it runs.
    bool later = false;
    for (auto _ : state) {
        later = !later;
        bench.store->setProjectionNow(later ? now.addingSeconds(60) : now);
        Bench::settle();
    }
    state.counters["entries"] = static_cast<double>(bench.pane->rowsInOrder().size());
}
BENCHMARK(BM_ProjectionTickToListPaneRedrawn)
    ->Args({dovede::bench::sized(200, 10), 0})
    ->Args({dovede::bench::sized(200, 10), 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace projects_pane_bench

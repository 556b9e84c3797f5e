// The project switcher's rules for one render over 2,000 switchable projects and 2,000
// bindings: the switchable list, then every card with its detail line ("Opened …" told by
// the formatter the overlay keeps, or by a fresh one). Goal: under 2 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/projections/projects/ProjectSwitcherPresentation.hpp"
#include "core/projections/projects/ProjectSwitcherProjection.hpp"
#include "core/support/time/RelativeTimeFormatter.hpp"

namespace {

using namespace dovede;

const Instant now = Instant::fromReferenceSeconds(801144000);

UUID numbered(int kind, int n) {
    char text[37];
    std::snprintf(text, sizeof text, "%08d-0000-4000-8000-%012d", kind, n);
    return *UUID::parse(text);
}

struct Catalog {
    std::vector<WorkspaceProject> projects;
    std::vector<SharedWorkspaceProjectBinding> bindings;
    std::vector<SharedWorkspace> workspaces;
};

// `count` projects opened an hour apart, and as many bindings: every other project bound
// (a few bound twice), the rest bound to workspaces of projects that are not in the list.
Catalog catalog(int count) {
    Catalog made;
    for (int n = 0; n < count; ++n) {
        WorkspaceProject project{ProjectID("project." + std::to_string(n)), "Project " + std::to_string(n), now, now,
                                 now.addingSeconds(-3600.0 * n)};
        made.projects.push_back(std::move(project));
        const bool bound = n % 2 == 0;
        const std::string local = bound ? "project." + std::to_string(n) : "elsewhere." + std::to_string(n);
        made.bindings.emplace_back(ProjectID(local), numbered(1, n), numbered(2, n), "Workspace " + std::to_string(n),
                                   "Project", n % 3 == 0 ? SharedWorkspaceRole::owner : SharedWorkspaceRole::member, 0,
                                   n % 4 == 0 ? ProjectBoardMode::collective : ProjectBoardMode::personal);
        SharedWorkspace workspace;
        workspace.id = numbered(1, n);
        made.workspaces.push_back(std::move(workspace));
    }
    return made;
}

void render(benchmark::State& state, bool keptFormatter) {
    const auto listed = catalog(static_cast<int>(state.range(0)));
    RelativeTimeFormatter kept("en_US");
    std::size_t cards = 0;
    for (auto _ : state) {
        const auto switchable =
            ProjectSwitcherProjection::switchableProjects(listed.projects, listed.bindings, listed.workspaces);
        auto made = keptFormatter ? ProjectSwitcherPresentation::cards({switchable, listed.bindings,
                                                                         ProjectID("project.1"), 40,
                                                                         ProjectID("project.7"), now, kept})
                                  : [&] {
                                        RelativeTimeFormatter fresh("en_US");
                                        return ProjectSwitcherPresentation::cards({switchable, listed.bindings,
                                                                                   ProjectID("project.1"), 40,
                                                                                   ProjectID("project.7"), now, fresh});
                                    }();
        cards = made.size();
        benchmark::DoNotOptimize(made);
    }
    state.counters["cards"] = static_cast<double>(cards);
}

void BM_SwitcherRenderCards(benchmark::State& state) { render(state, true); }
void BM_SwitcherRenderCardsFreshFormatter(benchmark::State& state) { render(state, false); }
BENCHMARK(BM_SwitcherRenderCards)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitcherRenderCardsFreshFormatter)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

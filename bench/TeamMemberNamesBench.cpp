// Member names: every member of a large shared project named from her account once per
// change of the members (TeamMemberDisplayNames::displayNames), and a typed name matched
// among the shown names per keystroke, those folded once per change
// (AssignedMemberResolution::firstMatch). Goals: under 5 ms for 500 members; under 1 ms per
// keystroke among 500 members.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "SmokeRun.hpp"
#include "core/projections/teams/AssignedMemberResolution.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace team_member_names_bench {
namespace {

using dovede::PersonID;
using dovede::SharedWorkspaceMember;

const std::array<const char*, 12> first{"Ana", "Émile", "Bo", "Zoë", "Łukasz", "Chen",
                                        "María", "Jonas", "Priya", "Kofi", "Ingrid", "Tomás"};

// `memberCount` members; every third has a display name of its own (first names of many
// scripts), the others are named by their address.
std::vector<SharedWorkspaceMember> project(int memberCount) {
    std::vector<SharedWorkspaceMember> made;
    for (int i = 0; i < memberCount; ++i) {
        SharedWorkspaceMember member;
        member.email = "User" + std::to_string(i) + "@Example.com";
        if (i % 3 == 0) {
            member.displayName =
                std::string(first[static_cast<std::size_t>(i) % first.size()]) + " Lima " + std::to_string(i);
        }
        member.personID = PersonID("person." + std::to_string(i));
        made.push_back(std::move(member));
    }
    return made;
}

void BM_MemberDisplayNames(benchmark::State& state) {
    const auto members = project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto names = dovede::TeamMemberDisplayNames::displayNames(members);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_MemberDisplayNames)
    ->Arg(dovede::bench::sized(500, 5))
    ->Unit(benchmark::kMillisecond);

const std::array<const char*, 8> typedNames{"c", "ch", "che", "chen", "chen ", "chen l", "chen lima", "chen lima 5"};

void BM_TypedNamePerKeystroke(benchmark::State& state) {
    const auto members = project(static_cast<int>(state.range(0)));
    std::vector<std::string> forms;
    for (const auto& name : dovede::TeamMemberDisplayNames::displayNames(members)) {
        forms.push_back(dovede::AssignedMemberResolution::matchForm(name));
    }
    // No two members of the project share a name, so none is told apart by a label.
    const std::vector<std::string> labelForms(forms.size());
    std::size_t step = 0;
    for (auto _ : state) {
        auto found =
            dovede::AssignedMemberResolution::namedMembers(typedNames[step++ % typedNames.size()], labelForms, forms);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TypedNamePerKeystroke)->Arg(dovede::bench::sized(500, 5))->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace team_member_names_bench

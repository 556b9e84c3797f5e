// Member names: every member of a large shared project named against the project's people
// once per change of either (TeamMemberDisplayNames::displayNames, the people indexed by
// e-mail once), and a typed name matched among the shown names per keystroke, those folded
// once per change (AssignedMemberResolution::firstMatch). Goals: under 5 ms for 500
// members against 5,000 people; under 1 ms per keystroke among 500 members.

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

using dovede::Person;
using dovede::PersonID;
using dovede::SharedWorkspaceMember;

const std::array<const char*, 12> first{"Ana", "Émile", "Bo", "Zoë", "Łukasz", "Chen",
                                        "María", "Jonas", "Priya", "Kofi", "Ingrid", "Tomás"};

// `people` people, each with an address; member i carries person i's address, every third
// member a display name of its own, every fifth linked to its person.
struct Project {
    std::vector<SharedWorkspaceMember> members;
    dovede::TeamMemberDisplayNames::People people;
};

Project project(int memberCount, int peopleCount) {
    Project made;
    for (int i = 0; i < peopleCount; ++i) {
        const std::string id = "person." + std::to_string(i);
        made.people.emplace(PersonID(id), Person{PersonID(id), std::string(first[static_cast<std::size_t>(i) % first.size()]) +
                                                                   " Lima " + std::to_string(i),
                                                 "Teammate", "user" + std::to_string(i) + "@example.com"});
    }
    for (int i = 0; i < memberCount; ++i) {
        SharedWorkspaceMember member;
        member.email = "User" + std::to_string(i) + "@Example.com";
        if (i % 3 == 0) member.displayName = "Member " + std::to_string(i);
        member.personID = PersonID(i % 5 == 0 ? "person." + std::to_string(i) : "person.none");
        made.members.push_back(std::move(member));
    }
    return made;
}

void BM_MemberDisplayNames(benchmark::State& state) {
    const auto made = project(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto names = dovede::TeamMemberDisplayNames::displayNames(made.members, made.people);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_MemberDisplayNames)
    ->Args({dovede::bench::sized(500, 5), dovede::bench::sized(5000, 50)})
    ->Unit(benchmark::kMillisecond);

const std::array<const char*, 8> typedNames{"c", "ch", "che", "chen", "chen ", "chen l", "chen lima", "chen lima 5"};

void BM_TypedNamePerKeystroke(benchmark::State& state) {
    const auto made = project(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    std::vector<std::string> forms;
    for (const auto& name : dovede::TeamMemberDisplayNames::displayNames(made.members, made.people)) {
        forms.push_back(dovede::AssignedMemberResolution::matchForm(name));
    }
    std::size_t step = 0;
    for (auto _ : state) {
        auto found = dovede::AssignedMemberResolution::firstMatch(typedNames[step++ % typedNames.size()], forms);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TypedNamePerKeystroke)->Arg(dovede::bench::sized(500, 5))->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace team_member_names_bench

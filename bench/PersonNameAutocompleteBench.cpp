// Name completion per keystroke: the roster's names are folded once per roster revision
// (PersonNameAutocomplete::Cache), so a keystroke folds only the query and compares
// prefixes. Goal: under 1 ms per keystroke over 5,000 names.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "core/projections/people/PersonNameAutocomplete.hpp"

namespace {

// 5,000 distinct names from first and last names, some with accents.
std::vector<std::string> roster(int count) {
    const std::array<const char*, 25> first{"Ana",   "Émile",  "Bo",     "Zoë",    "Łukasz", "Chen",  "María",
                                            "Jonas", "Priya",  "Kofi",   "Ingrid", "Tomás",  "Yuki",  "Amélie",
                                            "Omar",  "Søren",  "Lena",   "Ravi",   "Noémie", "Hugo",  "Ada",
                                            "Felix", "Chloé",  "Mateo",  "Nia"};
    const std::array<const char*, 20> last{"Lima",  "Zola",   "Chen",   "Nin",    "Novák", "García", "Müller",
                                           "Patel", "Okafor", "Larsen", "Tanaka", "Dubois", "Haddad", "Rossi",
                                           "Silva", "Kowalski", "Nguyen", "Berg",  "Moreau", "Adeyemi"};
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; names.size() < static_cast<std::size_t>(count); ++i) {
        names.push_back(std::string(first[static_cast<std::size_t>(i) % first.size()]) + " " +
                        last[static_cast<std::size_t>(i / 25) % last.size()] + " " + std::to_string(i));
    }
    return names;
}

// Typing "amé" then "amélie m": each step is one keystroke's completion and suggestions.
const std::array<const char*, 10> keystrokes{"a", "am", "amé", "amél", "améli", "amélie", "amélie ", "amélie m",
                                             "amélie mo", "amélie mor"};

void BM_CompletionPerKeystroke(benchmark::State& state) {
    const auto names = roster(static_cast<int>(state.range(0)));
    dovede::PersonNameAutocomplete::Cache cache;
    const std::uint64_t revision = 7;
    cache.candidates(revision, [&] { return names; });
    std::size_t step = 0;
    for (auto _ : state) {
        const char* query = keystrokes[step++ % keystrokes.size()];
        const auto& candidates = cache.candidates(revision, [&] { return names; });
        auto completion = dovede::PersonNameAutocomplete::completion(query, candidates);
        auto suggestions = dovede::PersonNameAutocomplete::suggestions(query, candidates);
        benchmark::DoNotOptimize(completion);
        benchmark::DoNotOptimize(suggestions);
    }
}
BENCHMARK(BM_CompletionPerKeystroke)->Arg(5000)->Unit(benchmark::kMicrosecond);

// What a roster change costs once: folding every name.
void BM_FoldRosterOnRevisionChange(benchmark::State& state) {
    const auto names = roster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        dovede::PersonNameCandidates candidates(names);
        benchmark::DoNotOptimize(candidates);
    }
}
BENCHMARK(BM_FoldRosterOnRevisionChange)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ProcessMemory.hpp"
#include "SmokeRun.hpp"
#include "devserver/bodies/JsonTopLevelFields.hpp"
#include "support/StdStringHashCollisions.hpp"

// The development server's screen for a body naming a top-level field twice
// (`JsonTopLevelFields::namesAFieldTwice`, run on every JSON body before any route), on a
// body of many top-level names: names built to share one value of the standard library's
// string hash (its seed is fixed and each of its steps can be inverted), or as many names as
// long, each its own. Reported: the time of one screen, and the resident high-water mark it
// added, in MiB and as a multiple of the body. Goal: the colliding names within twice the
// distinct names' time, and memory within 3× the body, at every size.
namespace body_screen_names {

namespace collisions = dovede::testing::StdStringHashCollisions;

std::vector<std::string> distinctNames(std::size_t count) {
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        std::string name = "field-" + std::to_string(index * 7919);
        name.resize(16, 'x');
        names.push_back(std::move(name));
    }
    return names;
}

// range(0): 1 for names of one hash, 0 for distinct ones; range(1): the body's size in KiB.
void BM_BodyScreenNames(benchmark::State& state) {
    const bool colliding = state.range(0) == 1;
    const auto kib = static_cast<std::size_t>(dovede::bench::sized(state.range(1), 4));
    // A colliding name takes about 32 bytes of body (its escapes included), a distinct one 21.
    const std::size_t count = kib * 1024 / (colliding ? 32 : 21);
    const std::string body = collisions::objectOf(colliding ? collisions::names(count) : distinctNames(count));
    double peakMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::malloc_trim(0);
        const double before = dovede::bench::statusMiB("VmRSS");
        dovede::bench::resetPeak();
        state.ResumeTiming();
        benchmark::DoNotOptimize(dovede::devserver::JsonTopLevelFields::namesAFieldTwice(body));
        state.PauseTiming();
        peakMiB = std::max(peakMiB, dovede::bench::statusMiB("VmHWM") - before);
        state.ResumeTiming();
    }
    const double bodyMiB = static_cast<double>(body.size()) / (1024.0 * 1024.0);
    state.counters["names"] = static_cast<double>(count);
    state.counters["body_MiB"] = bodyMiB;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["peak_over_body"] = bodyMiB > 0 ? peakMiB / bodyMiB : 0;
}
BENCHMARK(BM_BodyScreenNames)
    ->ArgsProduct({{0, 1}, {256, 1024, 4096}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(dovede::bench::counted(3))
    ->UseRealTime();

}  // namespace body_screen_names

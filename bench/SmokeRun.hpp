#pragma once

#include <cstdint>
#include <cstdlib>

namespace dovede::bench {

// True in the test run's smoke step (bench/smoke-run.sh sets DOVEDE_BENCH_SMOKE=1): the
// step only checks that every benchmark still runs, so the benchmarks whose size,
// iterations or repetitions are fixed register a small form of themselves instead. Read
// once, when the benchmarks register.
inline bool smokeRun() {
    static const bool smoke = [] {
        const char* value = std::getenv("DOVEDE_BENCH_SMOKE");
        return value != nullptr && value[0] != '\0' && value[0] != '0';
    }();
    return smoke;
}

// The measured size, or the smoke step's small one.
inline std::int64_t sized(std::int64_t measured, std::int64_t smoke) {
    return smokeRun() ? smoke : measured;
}

// Fixed repetitions, iterations or minimum times: the measured count, or once.
inline int counted(int measured) {
    return smokeRun() ? 1 : measured;
}
inline double minimumSeconds(double measured) {
    return smokeRun() ? 1e-9 : measured;
}

}  // namespace dovede::bench

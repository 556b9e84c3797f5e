#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "core/models/introduction/IntroductionCoachRun.hpp"

namespace dovede {

// The coach's step counter of each run, held in memory by the introduction store, and the
// runs that applied where the user last was. Never stored.
struct IntroductionCoachOrdinals {
    // A run without an entry counts as 0; never negative.
    std::map<IntroductionCoachRun, std::int64_t> values;
    std::vector<IntroductionCoachRun> matching;

    static IntroductionCoachOrdinals empty() { return {}; }

    std::int64_t value(IntroductionCoachRun run) const {
        auto found = values.find(run);
        return found == values.end() ? 0 : found->second;
    }
    IntroductionCoachOrdinals advancing(IntroductionCoachRun run) const {
        IntroductionCoachOrdinals next = *this;
        next.values[run] = value(run) + 1;
        return next;
    }
    IntroductionCoachOrdinals goingBack(IntroductionCoachRun run) const {
        IntroductionCoachOrdinals next = *this;
        next.values[run] = std::max<std::int64_t>(value(run) - 1, 0);
        return next;
    }

    friend bool operator==(const IntroductionCoachOrdinals&, const IntroductionCoachOrdinals&) = default;
};

}  // namespace dovede

/*
 * Sorts a wait into a band by looking its day count up in one table of lower limits. The table is
 * built and checked on first use, then shared by reference for the rest of the run. A wait given
 * as two moments is first turned into whole calendar days and then takes the same lookup.
 */
#include "core/models/responsibility/TaskFlowWaitBand.hpp"

#include <cstdlib>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"

namespace dovede::TaskFlowWaitBands {

namespace {

std::vector<PolicyBand> checkedPolicyBands() {
    std::vector<PolicyBand> bands{
        {TaskFlowWaitBand::belowLong, std::nullopt},
        {TaskFlowWaitBand::long_, 3},
        {TaskFlowWaitBand::critical, 7},
    };
    if (!isValidPolicyBands(bands)) std::abort();
    return bands;
}

}  // namespace

const std::vector<PolicyBand>& policyBands() {
    static const std::vector<PolicyBand> bands = checkedPolicyBands();
    return bands;
}

bool isValidPolicyBands(const std::vector<PolicyBand>& bands) {
    const std::array expected{TaskFlowWaitBand::belowLong, TaskFlowWaitBand::long_, TaskFlowWaitBand::critical};
    if (bands.size() != expected.size()) return false;
    for (std::size_t index = 0; index < expected.size(); ++index) {
        if (bands[index].band != expected[index]) return false;
    }
    // The first row must stay without a minimum because classify falls back to it when no limit is
    // reached.
    if (bands.front().minimumDays) return false;
    std::optional<int> previous;
    for (std::size_t index = 1; index < bands.size(); ++index) {
        const auto& minimum = bands[index].minimumDays;
        if (!minimum) return false;
        // The first limit must be at least 1, each later one above its predecessor: 3 then 7
        // passes, 3 then 3 fails.
        if (!previous ? *minimum < 1 : *minimum <= *previous) return false;
        previous = minimum;
    }
    return true;
}

std::optional<TaskFlowWaitBand> classify(std::optional<std::int64_t> waitingDays) {
    if (!waitingDays || *waitingDays < 0) return std::nullopt;
    const auto& bands = policyBands();
    // Goes from the highest limit down, so the first match is the right band: 8 days stops at 7
    // (critical), 5 days at 3 (long), and 2 days matches nothing and gets the first row's band.
    for (auto row = bands.rbegin(); row != bands.rend(); ++row) {
        if (row->minimumDays && *row->minimumDays <= *waitingDays) return row->band;
    }
    return bands.front().band;
}

std::optional<TaskFlowWaitBand> classify(std::optional<Instant> waitingSince, Instant evaluatedAt,
                                         const TimeZone& zone) {
    if (!waitingSince || *waitingSince > evaluatedAt) return std::nullopt;
    return classify(WorkspaceAnalysisDate::wholeCalendarDays(*waitingSince, evaluatedAt, zone));
}

}  // namespace dovede::TaskFlowWaitBands

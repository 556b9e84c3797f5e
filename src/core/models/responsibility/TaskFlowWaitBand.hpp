#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/support/time/Instant.hpp"
#include "core/support/types/RawValueEnum.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {

// How long a task has waited on its blocker, in three bands. One table of lower limits
// decides everywhere a wait is classified, and the published policy document is built
// from the same table.
// `long_` because `long` is a C++ keyword; its raw text is "long".
enum class TaskFlowWaitBand : std::uint8_t { belowLong, long_, critical };

template <>
struct EnumTraits<TaskFlowWaitBand> {
    static constexpr std::string_view typeName = "TaskFlowWaitBand";
    static constexpr std::array cases{
        EnumCase<TaskFlowWaitBand>{TaskFlowWaitBand::belowLong, "below_long"},
        EnumCase<TaskFlowWaitBand>{TaskFlowWaitBand::long_, "long"},
        EnumCase<TaskFlowWaitBand>{TaskFlowWaitBand::critical, "critical"},
    };
};

constexpr bool isLongOrWorse(TaskFlowWaitBand band) { return band != TaskFlowWaitBand::belowLong; }

namespace TaskFlowWaitBands {

// One row of a band table.
struct PolicyBand {
    TaskFlowWaitBand band = TaskFlowWaitBand::belowLong;
    // The fewest whole waiting days in the band, inclusive; none for the first band, whose
    // lower end is open.
    std::optional<int> minimumDays;

    friend bool operator==(const PolicyBand&, const PolicyBand&) = default;
};

// The band table in force: below long without minimum, long from 3 days, critical from
// 7. Checked once on first use; a table that fails the check stops the program.
const std::vector<PolicyBand>& policyBands();

// True exactly for the bands below long, long and critical in that order, the first
// without a minimum and the others with minimums that start at 1 or more and strictly rise.
bool isValidPolicyBands(const std::vector<PolicyBand>& bands);

// The band of a number of waiting days: the last row whose minimum is at most the days,
// else the first row's band. None for no days or a negative count.
std::optional<TaskFlowWaitBand> classify(std::optional<std::int64_t> waitingDays);

// The band of a wait from `waitingSince` to `evaluatedAt`, counted in whole calendar days
// of the zone. None without a waiting-since moment or when it lies after the evaluation.
std::optional<TaskFlowWaitBand> classify(std::optional<Instant> waitingSince, Instant evaluatedAt,
                                         const TimeZone& zone);

}  // namespace TaskFlowWaitBands

}  // namespace dovede

template <>
struct std::hash<dovede::TaskFlowWaitBand> {
    std::size_t operator()(dovede::TaskFlowWaitBand value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

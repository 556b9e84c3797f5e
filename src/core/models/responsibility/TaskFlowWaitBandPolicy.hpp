#pragma once

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/responsibility/TaskFlowWaitBand.hpp"

// The wait-band rule as a versioned policy document, rendered as canonical JSON bytes
// (sorted keys, compact, slashes unescaped) that are identical on every call. The
// document is built from the band table the classification reads, so it always states
// the bands in force.
namespace dovede {

// Why the policy could not be rendered: the band table breaks the validity rule.
enum class TaskFlowWaitBandPolicyError { invalidBandTable };

}  // namespace dovede

namespace dovede::TaskFlowWaitBandPolicy {

using Error = TaskFlowWaitBandPolicyError;

inline constexpr std::string_view schemaVersion = "yondel.wait_band_policy.v1";
inline constexpr std::string_view ruleVersion = "dovede.task_flow_wait_band.v1";
inline constexpr std::array<std::string_view, 2> supportedTimezones{"UTC", "Europe/London"};


// One band of the document.
struct Band {
    std::string id;
    // Written as null when absent, never left out.
    std::optional<int> minimumDays;
};

struct Document {
    std::vector<Band> bands;
    std::string calendarIdentifier;
    std::string dayCounting;
    std::string invalidTemporalOrder;
    std::string missingWaitingSince;
    std::string ruleVersion;
    std::string schemaVersion;
    std::vector<std::string> supportedTimezones;
};

// The document's canonical bytes for the band table in force.
std::expected<std::string, Error> canonicalJSONData();

// The same for a given band table; refused before anything is encoded when the table is
// not valid.
std::expected<std::string, Error> canonicalJSONData(const std::vector<TaskFlowWaitBands::PolicyBand>& bands);

}  // namespace dovede::TaskFlowWaitBandPolicy

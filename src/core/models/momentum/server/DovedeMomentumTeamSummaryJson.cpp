/*
 * Turns a team summary into JSON and back, with one key table serving both directions.
 */
#include "core/models/momentum/server/DovedeMomentumTeamSummaryJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The order follows the members tuple. "top_reason_codes" is a plain key here, without the
// keyOrEmpty that the reason lists of the task and member rows carry.
constexpr auto dovedeMomentumTeamSummaryFields = fieldsOf<DovedeMomentumTeamSummary>(
    "project_id",
    "active_blocker_count_bucket",
    "blocked_people_count_bucket",
    "high_pressure_people_count_bucket",
    "critical_impact_blocker_count_bucket",
    "top_reason_codes",
    "trend",
    "confidence");
}  // namespace

Json Codec<DovedeMomentumTeamSummary>::encode(const DovedeMomentumTeamSummary& value) { return encodeFields(value, dovedeMomentumTeamSummaryFields); }

DovedeMomentumTeamSummary Codec<DovedeMomentumTeamSummary>::decode(const Json& json) {
    return decodeFields<DovedeMomentumTeamSummary>(json, dovedeMomentumTeamSummaryFields);
}

}  // namespace dovede::json

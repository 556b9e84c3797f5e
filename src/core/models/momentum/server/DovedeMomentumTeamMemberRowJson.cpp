/*
 * Turns a team member row into JSON and back, with one key table serving both directions.
 */
#include "core/models/momentum/server/DovedeMomentumTeamMemberRowJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Nine keys in the order of the members tuple; "visible_reason_codes" is fourth, like
// visibleReasonCodes. It alone is wrapped in keyOrEmpty, so keep the wrapper on that key when the
// list changes.
constexpr auto dovedeMomentumTeamMemberRowFields = fieldsOf<DovedeMomentumTeamMemberRow>(
    "person_id",
    "pressure_band",
    "trend",
    keyOrEmpty("visible_reason_codes"),
    "active_blocker_count_bucket",
    "affected_people_count_bucket",
    "aging_blocker_count_bucket",
    "critical_blocker_count_bucket",
    "confidence");
}  // namespace

Json Codec<DovedeMomentumTeamMemberRow>::encode(const DovedeMomentumTeamMemberRow& value) { return encodeFields(value, dovedeMomentumTeamMemberRowFields); }

DovedeMomentumTeamMemberRow Codec<DovedeMomentumTeamMemberRow>::decode(const Json& json) {
    return decodeFields<DovedeMomentumTeamMemberRow>(json, dovedeMomentumTeamMemberRowFields);
}

}  // namespace dovede::json

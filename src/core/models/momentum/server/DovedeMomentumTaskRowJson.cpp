/*
 * Turns a task row into JSON and back, with one key table serving both directions.
 */
#include "core/models/momentum/server/DovedeMomentumTaskRowJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The order follows the members tuple. "reason_codes" is the only key wrapped in keyOrEmpty; the
// wrapper belongs to the list field and must move with it.
constexpr auto dovedeMomentumTaskRowFields = fieldsOf<DovedeMomentumTaskRow>(
    "work_item_id",
    "impact_band",
    "impact_score",
    keyOrEmpty("reason_codes"),
    "age_bucket",
    "blocker_kind",
    "owner_person_id",
    "confidence");
}  // namespace

Json Codec<DovedeMomentumTaskRow>::encode(const DovedeMomentumTaskRow& value) { return encodeFields(value, dovedeMomentumTaskRowFields); }

DovedeMomentumTaskRow Codec<DovedeMomentumTaskRow>::decode(const Json& json) {
    return decodeFields<DovedeMomentumTaskRow>(json, dovedeMomentumTaskRowFields);
}

}  // namespace dovede::json

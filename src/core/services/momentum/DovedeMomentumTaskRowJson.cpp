/*
 * Decodes one task row key by key. Only the work item's identifier is required; the other members
 * are read as optional or with a fallback, so a sparse row still decodes.
 */
#include "core/services/momentum/DovedeMomentumTaskRowJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

DovedeMomentumTaskRow Codec<DovedeMomentumTaskRow>::decode(const Json& json) {
    expectObject(json);
    DovedeMomentumTaskRow value;
    value.workItemID = readRequired<WorkItemID>(json, "work_item_id");
    value.impactBand = readOptional<std::string>(json, "impact_band");
    value.impactScore = readOptional<double>(json, "impact_score");
    // Falls back to an empty list, so callers can loop without a presence check.
    value.reasonCodes = readOr<std::vector<std::string>>(json, "reason_codes", {});
    value.ageBucket = readOptional<std::string>(json, "age_bucket");
    value.blockerKind = readOptional<std::string>(json, "blocker_kind");
    value.ownerPersonID = readOptional<PersonID>(json, "owner_person_id");
    value.confidence = readOptional<double>(json, "confidence");
    return value;
}

}  // namespace dovede::json

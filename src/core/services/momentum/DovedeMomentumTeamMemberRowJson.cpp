/*
 * Decodes one team member's row key by key. The person's identifier is the one required read; a
 * row with nothing else still gives a value.
 */
#include "core/services/momentum/DovedeMomentumTeamMemberRowJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

DovedeMomentumTeamMemberRow Codec<DovedeMomentumTeamMemberRow>::decode(const Json& json) {
    expectObject(json);
    DovedeMomentumTeamMemberRow value;
    value.personID = readRequired<PersonID>(json, "person_id");
    value.pressureBand = readOptional<std::string>(json, "pressure_band");
    value.trend = readOptional<std::string>(json, "trend");
    // The fallback is an empty list, not an absent one.
    value.visibleReasonCodes = readOr<std::vector<std::string>>(json, "visible_reason_codes", {});
    // The four count buckets are read as text, not numbers, so they can't be summed or compared as
    // counts.
    value.activeBlockerCountBucket = readOptional<std::string>(json, "active_blocker_count_bucket");
    value.affectedPeopleCountBucket = readOptional<std::string>(json, "affected_people_count_bucket");
    value.agingBlockerCountBucket = readOptional<std::string>(json, "aging_blocker_count_bucket");
    value.criticalBlockerCountBucket = readOptional<std::string>(json, "critical_blocker_count_bucket");
    value.confidence = readOptional<double>(json, "confidence");
    return value;
}

}  // namespace dovede::json

/*
 * Decodes the team summary key by key. Two reads are required, the project and the top reason
 * codes; the bands, trend and confidence may be absent.
 */
#include "core/services/momentum/DovedeMomentumTeamSummaryJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

DovedeMomentumTeamSummary Codec<DovedeMomentumTeamSummary>::decode(const Json& json) {
    expectObject(json);
    DovedeMomentumTeamSummary value;
    // Read as a plain string, not as a typed identifier like those in the rows.
    value.projectID = readRequired<std::string>(json, "project_id");
    value.activeBlockerCountBucket = readOptional<std::string>(json, "active_blocker_count_bucket");
    value.blockedPeopleCountBucket = readOptional<std::string>(json, "blocked_people_count_bucket");
    value.highPressurePeopleCountBucket = readOptional<std::string>(json, "high_pressure_people_count_bucket");
    value.criticalImpactBlockerCountBucket = readOptional<std::string>(json, "critical_impact_blocker_count_bucket");
    // Unlike the rows' reason lists, this one has no empty fallback.
    value.topReasonCodes = readRequired<std::vector<std::string>>(json, "top_reason_codes");
    value.trend = readOptional<std::string>(json, "trend");
    value.confidence = readOptional<double>(json, "confidence");
    return value;
}

}  // namespace dovede::json

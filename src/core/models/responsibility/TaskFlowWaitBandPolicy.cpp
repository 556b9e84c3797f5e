/*
 * Renders a band table as the canonical JSON text of the wait-band policy. The table is validated,
 * copied row by row into a Document together with fixed descriptive values, and then encoded into
 * a JSON object for the canonical writer. The overload without arguments sends the table in force
 * down the same path.
 */
#include "core/models/responsibility/TaskFlowWaitBandPolicy.hpp"

#include <nlohmann/json.hpp>

#include "core/json/JsonWriter.hpp"

namespace dovede::TaskFlowWaitBandPolicy {

namespace {

nlohmann::json encode(const Band& band) {
    nlohmann::json out = nlohmann::json::object();
    out["id"] = band.id;
    // Keeps the key even without a minimum, so readers find the same two keys in every band.
    out["minimum_days"] = band.minimumDays ? nlohmann::json(*band.minimumDays) : nlohmann::json(nullptr);
    return out;
}

nlohmann::json encode(const Document& document) {
    nlohmann::json bands = nlohmann::json::array();
    for (const auto& band : document.bands) bands.push_back(encode(band));
    nlohmann::json out = nlohmann::json::object();
    out["bands"] = std::move(bands);
    out["calendar_identifier"] = document.calendarIdentifier;
    out["day_counting"] = document.dayCounting;
    out["invalid_temporal_order"] = document.invalidTemporalOrder;
    out["missing_waiting_since"] = document.missingWaitingSince;
    out["rule_version"] = document.ruleVersion;
    out["schema_version"] = document.schemaVersion;
    out["supported_timezones"] = document.supportedTimezones;
    return out;
}

}  // namespace

std::expected<std::string, Error> canonicalJSONData(const std::vector<TaskFlowWaitBands::PolicyBand>& table) {
    if (!TaskFlowWaitBands::isValidPolicyBands(table)) return std::unexpected(Error::invalidBandTable);
    Document document;
    // Ids are the enum's raw texts, so the row for long_ with minimum 3 becomes id "long" and
    // minimum_days 3.
    for (const auto& row : table) document.bands.push_back(Band{std::string(rawValue(row.band)), row.minimumDays});
    document.calendarIdentifier = "gregorian";
    // Describes how the moment-based classify counts days, so the two must change together.
    document.dayCounting = "whole_local_calendar_days";
    // This value and the next state that classify gives no band when the wait starts after the
    // evaluation or has no start.
    document.invalidTemporalOrder = "unavailable";
    document.missingWaitingSince = "unavailable";
    document.ruleVersion = std::string(ruleVersion);
    document.schemaVersion = std::string(schemaVersion);
    document.supportedTimezones.assign(supportedTimezones.begin(), supportedTimezones.end());
    return json::canonical(encode(document));
}

std::expected<std::string, Error> canonicalJSONData() { return canonicalJSONData(TaskFlowWaitBands::policyBands()); }

}  // namespace dovede::TaskFlowWaitBandPolicy

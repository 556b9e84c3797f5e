/*
 * Writes an AgentHandoffReport as JSON and reads it back from either parsed form, with one key
 * table for all three functions.
 */
#include "core/models/agents/reports/AgentHandoffReportJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys follow the order of AgentHandoffReport::members, so a field added or moved there must
// be added or moved here too.
constexpr auto agentHandoffReportFields = fieldsOf<AgentHandoffReport>(
    "branch",
    "headSHA",
    "worktree",
    "prURL",
    "nextSteps",
    "notes");
}  // namespace

Json Codec<AgentHandoffReport>::encode(const AgentHandoffReport& value) { return encodeFields(value, agentHandoffReportFields); }

AgentHandoffReport Codec<AgentHandoffReport>::decode(const Json& json) { return decodeFields<AgentHandoffReport>(json, agentHandoffReportFields); }

AgentHandoffReport Codec<AgentHandoffReport>::decode(const TapeValue& json) { return decodeFields<AgentHandoffReport>(json, agentHandoffReportFields); }

}  // namespace dovede::json

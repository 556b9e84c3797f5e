#include "core/models/agents/reports/AgentHandoffReportJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto agentHandoffReportFields = std::tuple{
    field("branch", &AgentHandoffReport::branch),
    field("headSHA", &AgentHandoffReport::headSHA),
    field("worktree", &AgentHandoffReport::worktree),
    field("prURL", &AgentHandoffReport::prURL),
    field("nextSteps", &AgentHandoffReport::nextSteps),
    field("notes", &AgentHandoffReport::notes),
};
}  // namespace

Json Codec<AgentHandoffReport>::encode(const AgentHandoffReport& value) { return encodeFields(value, agentHandoffReportFields); }

AgentHandoffReport Codec<AgentHandoffReport>::decode(const Json& json) { return decodeFields<AgentHandoffReport>(json, agentHandoffReportFields); }

AgentHandoffReport Codec<AgentHandoffReport>::decode(const TapeValue& json) { return decodeFields<AgentHandoffReport>(json, agentHandoffReportFields); }

}  // namespace dovede::json

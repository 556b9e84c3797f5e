/*
 * Codes both an agent's hand-off report and the stamped hand-off a task holds, building the second
 * key table from the first so that the reported keys are the same in both. A report is also read
 * from a tape value, the held hand-off from Json.
 */
#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/agents/reports/AgentHandoffJson.hpp"
#include "core/models/agents/reports/AgentHandoffReportJson.hpp"

namespace dovede::json {

namespace {
// The reported keys, which a report and the hand-off a task holds share.
constexpr auto agentHandoffReportFields =
    fieldsOf<AgentHandoffReport>("branch", "headSHA", "worktree", "prURL", "nextSteps", "notes");

// The two stamps are bound to their members by pointer, apart from the reported keys, because
// decoding needs them as a separate list.
constexpr auto agentHandoffOwnFields =
    std::tuple{field("reportedAt", &AgentHandoff::reportedAt), field("attemptNumber", &AgentHandoff::attemptNumber)};
constexpr auto agentHandoffFields = std::tuple_cat(agentHandoffReportFields, agentHandoffOwnFields);
}  // namespace

Json Codec<AgentHandoffReport>::encode(const AgentHandoffReport& value) { return encodeFields(value, agentHandoffReportFields); }

AgentHandoffReport Codec<AgentHandoffReport>::decode(const Json& json) { return decodeFields<AgentHandoffReport>(json, agentHandoffReportFields); }

AgentHandoffReport Codec<AgentHandoffReport>::decode(const TapeValue& json) { return decodeFields<AgentHandoffReport>(json, agentHandoffReportFields); }

Json Codec<AgentHandoff>::encode(const AgentHandoff& value) { return encodeFields(value, agentHandoffFields); }

AgentHandoff Codec<AgentHandoff>::decode(const Json& json) {
    // The report keys fill the AgentHandoffReport base and the own keys fill what AgentHandoff
    // adds, so the two lists must not be swapped or merged here.
    return decodeFieldsOnBase<AgentHandoff, AgentHandoffReport>(json, agentHandoffReportFields, agentHandoffOwnFields);
}

}  // namespace dovede::json

#include "core/models/agents/reports/AgentHandoffJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto agentHandoffFields = std::tuple{
    field("branch", &AgentHandoff::branch),
    field("headSHA", &AgentHandoff::headSHA),
    field("worktree", &AgentHandoff::worktree),
    field("prURL", &AgentHandoff::prURL),
    field("nextSteps", &AgentHandoff::nextSteps),
    field("notes", &AgentHandoff::notes),
    field("reportedAt", &AgentHandoff::reportedAt),
    field("attemptNumber", &AgentHandoff::attemptNumber),
};
}  // namespace

Json Codec<AgentHandoff>::encode(const AgentHandoff& value) { return encodeFields(value, agentHandoffFields); }

AgentHandoff Codec<AgentHandoff>::decode(const Json& json) { return decodeFields<AgentHandoff>(json, agentHandoffFields); }

}  // namespace dovede::json

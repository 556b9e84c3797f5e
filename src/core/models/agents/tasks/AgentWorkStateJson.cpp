#include "core/models/agents/tasks/AgentWorkStateJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/agents/reports/AgentCoordinationRequestJson.hpp"
#include "core/models/agents/reports/AgentExecutionJson.hpp"
#include "core/models/agents/reports/AgentExecutorJson.hpp"
#include "core/models/agents/reports/AgentHandoffJson.hpp"
#include "core/models/agents/reports/AgentOutputJson.hpp"
#include "core/models/agents/reports/AgentPlanJson.hpp"
#include "core/models/agents/tasks/AgentReopenedJson.hpp"
#include "core/models/agents/reports/AgentSessionJson.hpp"
#include "core/models/agents/reports/AgentUnclaimedJson.hpp"
#include "core/models/agents/reports/AgentWaitingOnJson.hpp"

namespace dovede::json {

namespace {
constexpr auto agentWorkStateFields = std::tuple{
    field("session", &AgentWorkState::session),
    field("requests", &AgentWorkState::requests),
    field("executor", &AgentWorkState::executor),
    field("execution", &AgentWorkState::execution),
    field("unclaimed", &AgentWorkState::unclaimed),
    field("usedAttemptIDs", &AgentWorkState::usedAttemptIDs),
    field("activity", &AgentWorkState::activity),
    field("reportWithinMinutes", &AgentWorkState::reportWithinMinutes),
    field("waitingOn", &AgentWorkState::waitingOn),
    field("plan", &AgentWorkState::plan),
    field("latestProgress", &AgentWorkState::latestProgress),
    field("latestProgressCheckpointID", &AgentWorkState::latestProgressCheckpointID),
    field("outputs", &AgentWorkState::outputs),
    field("handoff", &AgentWorkState::handoff),
    field("completionSummary", &AgentWorkState::completionSummary),
    field("semanticUpdatedAt", &AgentWorkState::semanticUpdatedAt),
    field("lastReportedAt", &AgentWorkState::lastReportedAt),
    field("completedAt", &AgentWorkState::completedAt),
    field("reopened", &AgentWorkState::reopened),
    field("revision", &AgentWorkState::revision),
};
}  // namespace

Json Codec<AgentWorkState>::encode(const AgentWorkState& value) { return encodeFields(value, agentWorkStateFields); }

AgentWorkState Codec<AgentWorkState>::decode(const Json& json) { return decodeFields<AgentWorkState>(json, agentWorkStateFields); }

}  // namespace dovede::json

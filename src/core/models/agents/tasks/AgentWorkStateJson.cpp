/*
 * Writes and reads a task's whole work state through one table of labels. Both directions share
 * that table, so a label changed there changes what is written and what is looked for together.
 */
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
// The twenty labels pair by position with AgentWorkState::members, from "session" to "revision". A
// member inserted into that tuple needs its label at the same place here, or the labels after it
// would name their neighbours' values.
constexpr auto agentWorkStateFields = fieldsOf<AgentWorkState>(
    "session",
    "requests",
    "executor",
    "execution",
    "unclaimed",
    "usedAttemptIDs",
    "activity",
    "reportWithinMinutes",
    "waitingOn",
    "plan",
    "latestProgress",
    "latestProgressCheckpointID",
    "outputs",
    "handoff",
    "completionSummary",
    "semanticUpdatedAt",
    "lastReportedAt",
    "completedAt",
    "reopened",
    "revision");
}  // namespace

Json Codec<AgentWorkState>::encode(const AgentWorkState& value) { return encodeFields(value, agentWorkStateFields); }

AgentWorkState Codec<AgentWorkState>::decode(const Json& json) { return decodeFields<AgentWorkState>(json, agentWorkStateFields); }

}  // namespace dovede::json

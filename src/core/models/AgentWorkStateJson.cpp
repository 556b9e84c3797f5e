#include "core/models/AgentWorkStateJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/AgentCoordinationRequestJson.hpp"
#include "core/models/AgentExecutionJson.hpp"
#include "core/models/AgentExecutorJson.hpp"
#include "core/models/AgentHandoffJson.hpp"
#include "core/models/AgentOutputJson.hpp"
#include "core/models/AgentPlanJson.hpp"
#include "core/models/AgentReopenedJson.hpp"
#include "core/models/AgentSessionJson.hpp"
#include "core/models/AgentUnclaimedJson.hpp"
#include "core/models/AgentWaitingOnJson.hpp"

namespace dovede::json {

Json Codec<AgentWorkState>::encode(const AgentWorkState& value) {
    Json out = Json::object();
    writeIfPresent(out, "session", value.session);
    writeIfPresent(out, "requests", value.requests);
    write(out, "executor", value.executor);
    write(out, "execution", value.execution);
    writeIfPresent(out, "unclaimed", value.unclaimed);
    write(out, "usedAttemptIDs", value.usedAttemptIDs);
    writeIfPresent(out, "activity", value.activity);
    writeIfPresent(out, "reportWithinMinutes", value.reportWithinMinutes);
    writeIfPresent(out, "waitingOn", value.waitingOn);
    writeIfPresent(out, "plan", value.plan);
    writeIfPresent(out, "latestProgress", value.latestProgress);
    writeIfPresent(out, "latestProgressCheckpointID", value.latestProgressCheckpointID);
    write(out, "outputs", value.outputs);
    writeIfPresent(out, "handoff", value.handoff);
    writeIfPresent(out, "completionSummary", value.completionSummary);
    write(out, "semanticUpdatedAt", value.semanticUpdatedAt);
    write(out, "lastReportedAt", value.lastReportedAt);
    writeIfPresent(out, "completedAt", value.completedAt);
    writeIfPresent(out, "reopened", value.reopened);
    write(out, "revision", value.revision);
    return out;
}

AgentWorkState Codec<AgentWorkState>::decode(const Json& json) {
    expectObject(json);
    return AgentWorkState{
        readOptional<AgentSession>(json, "session"),
        readOptional<std::vector<AgentCoordinationRequest>>(json, "requests"),
        readRequired<AgentExecutor>(json, "executor"),
        readRequired<AgentExecution>(json, "execution"),
        readOptional<AgentUnclaimed>(json, "unclaimed"),
        readRequired<std::vector<std::string>>(json, "usedAttemptIDs"),
        readOptional<std::string>(json, "activity"),
        readOptional<std::int64_t>(json, "reportWithinMinutes"),
        readOptional<AgentWaitingOn>(json, "waitingOn"),
        readOptional<AgentPlan>(json, "plan"),
        readOptional<std::string>(json, "latestProgress"),
        readOptional<std::string>(json, "latestProgressCheckpointID"),
        readRequired<std::vector<AgentOutput>>(json, "outputs"),
        readOptional<AgentHandoff>(json, "handoff"),
        readOptional<std::string>(json, "completionSummary"),
        readRequired<Instant>(json, "semanticUpdatedAt"),
        readRequired<Instant>(json, "lastReportedAt"),
        readOptional<Instant>(json, "completedAt"),
        readOptional<AgentReopened>(json, "reopened"),
        readRequired<std::string>(json, "revision"),
    };
}

}  // namespace dovede::json

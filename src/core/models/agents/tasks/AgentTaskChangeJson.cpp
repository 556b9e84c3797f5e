#include "core/models/agents/tasks/AgentTaskChangeJson.hpp"

#include <array>

#include "core/json/JsonCoding.hpp"
#include "core/models/agents/reports/AgentCheckpointJson.hpp"
#include "core/models/agents/reports/AgentCoordinationRequestJson.hpp"
#include "core/models/agents/reports/AgentExecutorJson.hpp"
#include "core/models/agents/reports/AgentHandoffReportJson.hpp"
#include "core/models/agents/reports/AgentOutputJson.hpp"
#include "core/models/agents/reports/AgentPlanJson.hpp"
#include "core/models/agents/tasks/AgentReopenNoteJson.hpp"
#include "core/models/agents/reports/AgentSessionJson.hpp"
#include "core/models/agents/reports/AgentUnclaimedJson.hpp"
#include "core/models/agents/reports/AgentWaitingOnJson.hpp"

namespace dovede {

namespace {

// In the order of the variant's alternatives.
constexpr std::array<std::string_view, 13> caseNames{
    "providerReported", "sessionReported",   "coordinationUpdated", "enrolled",         "attemptStarted",
    "attemptFinished",  "activityChanged",   "planReplaced",        "checkpointUpdated", "progressReported",
    "outputRecorded",   "outputRemoved",     "completionChanged",
};

}  // namespace

std::string_view AgentTaskChange::caseName() const { return caseNames[value.index()]; }

namespace json {
namespace {

using Change = AgentTaskChange;

Json fields(const Change::ProviderReported& c) {
    Json out = Json::object();
    write(out, "id", c.id);
    write(out, "provider", c.provider);
    return out;
}
Json fields(const Change::SessionReported& c) {
    Json out = Json::object();
    write(out, "session", c.session);
    return out;
}
Json fields(const Change::CoordinationUpdated& c) {
    Json out = Json::object();
    write(out, "id", c.id);
    writeIfPresent(out, "request", c.request);
    return out;
}
Json fields(const Change::Enrolled& c) {
    Json out = Json::object();
    write(out, "executor", c.executor);
    writeIfPresent(out, "unclaimed", c.unclaimed);
    return out;
}
Json fields(const Change::AttemptStarted& c) {
    Json out = Json::object();
    write(out, "id", c.id);
    write(out, "executor", c.executor);
    writeIfPresent(out, "reportWithinMinutes", c.reportWithinMinutes);
    return out;
}
Json fields(const Change::AttemptFinished& c) {
    Json out = Json::object();
    write(out, "id", c.id);
    write(out, "outcome", c.outcome);
    writeIfPresent(out, "summary", c.summary);
    writeIfPresent(out, "handoff", c.handoff);
    writeIfPresent(out, "unclaimed", c.unclaimed);
    return out;
}
Json fields(const Change::ActivityChanged& c) {
    Json out = Json::object();
    writeIfPresent(out, "activity", c.activity);
    writeIfPresent(out, "reportWithinMinutes", c.reportWithinMinutes);
    writeIfPresent(out, "waitingOn", c.waitingOn);
    return out;
}
Json fields(const Change::PlanReplaced& c) {
    Json out = Json::object();
    write(out, "plan", c.plan);
    return out;
}
Json fields(const Change::CheckpointUpdated& c) {
    Json out = Json::object();
    write(out, "checkpoint", c.checkpoint);
    return out;
}
Json fields(const Change::ProgressReported& c) {
    Json out = Json::object();
    write(out, "summary", c.summary);
    writeIfPresent(out, "checkpointID", c.checkpointID);
    writeIfPresent(out, "handoff", c.handoff);
    return out;
}
Json fields(const Change::OutputRecorded& c) {
    Json out = Json::object();
    write(out, "output", c.output);
    return out;
}
Json fields(const Change::OutputRemoved& c) {
    Json out = Json::object();
    write(out, "id", c.id);
    return out;
}
Json fields(const Change::CompletionChanged& c) {
    Json out = Json::object();
    write(out, "completed", c.completed);
    writeIfPresent(out, "summary", c.summary);
    writeIfPresent(out, "handoff", c.handoff);
    // A note without text writes itself as null, and so the member is null.
    writeIfPresent(out, "reason", c.reason);
    return out;
}

template <JsonValue V>
Change::Value readFields(std::size_t index, const V& in) {
    switch (index) {
        case 0:
            return Change::ProviderReported{readRequired<std::string>(in, "id"),
                                            readRequired<std::string>(in, "provider")};
        case 1:
            return Change::SessionReported{readRequired<AgentSession>(in, "session")};
        case 2:
            return Change::CoordinationUpdated{readRequired<std::string>(in, "id"),
                                               readOptional<AgentCoordinationRequest>(in, "request")};
        case 3:
            return Change::Enrolled{readRequired<AgentExecutor>(in, "executor"),
                                    readOptional<AgentUnclaimed>(in, "unclaimed")};
        case 4:
            return Change::AttemptStarted{readRequired<std::string>(in, "id"),
                                          readRequired<AgentExecutor>(in, "executor"),
                                          readOptional<std::int64_t>(in, "reportWithinMinutes")};
        case 5:
            return Change::AttemptFinished{
                readRequired<std::string>(in, "id"), readRequired<AgentAttemptOutcome>(in, "outcome"),
                readOptional<std::string>(in, "summary"), readOptional<AgentHandoffReport>(in, "handoff"),
                readOptional<AgentUnclaimed>(in, "unclaimed")};
        case 6:
            return Change::ActivityChanged{readOptional<std::string>(in, "activity"),
                                           readOptional<std::int64_t>(in, "reportWithinMinutes"),
                                           readOptional<AgentWaitingOn>(in, "waitingOn")};
        case 7:
            return Change::PlanReplaced{readRequired<AgentPlan>(in, "plan")};
        case 8:
            return Change::CheckpointUpdated{readRequired<AgentCheckpoint>(in, "checkpoint")};
        case 9:
            return Change::ProgressReported{readRequired<std::string>(in, "summary"),
                                            readOptional<std::string>(in, "checkpointID"),
                                            readOptional<AgentHandoffReport>(in, "handoff")};
        case 10:
            return Change::OutputRecorded{readRequired<AgentOutput>(in, "output")};
        case 11:
            return Change::OutputRemoved{readRequired<std::string>(in, "id")};
        default:
            return Change::CompletionChanged{
                readRequired<bool>(in, "completed"), readOptional<std::string>(in, "summary"),
                readOptional<AgentHandoffReport>(in, "handoff"), readOptional<AgentReopenNote>(in, "reason")};
    }
}

}  // namespace

Json Codec<AgentTaskChange>::encode(const AgentTaskChange& value) {
    return writeUnion(value.caseName(), std::visit([](const auto& c) { return fields(c); }, value.value));
}

namespace {
template <JsonValue V>
AgentTaskChange decodeAgentTaskChangeValue(const V& json) {
    static const std::vector<std::string_view> names(caseNames.begin(), caseNames.end());
    const UnionCase unionCase = readUnion(json, names);
    return AgentTaskChange{readCase(unionCase, [&](const V& payload) {
        return readFields(unionCase.index, expectObject(payload));
    })};
}
}  // namespace

AgentTaskChange Codec<AgentTaskChange>::decode(const Json& json) { return decodeAgentTaskChangeValue(json); }

AgentTaskChange Codec<AgentTaskChange>::decode(const TapeValue& json) { return decodeAgentTaskChangeValue(json); }

}  // namespace json
}  // namespace dovede

#include "core/models/agents/reports/AgentPlanJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/agents/reports/AgentCheckpointJson.hpp"

namespace dovede::json {

Json Codec<AgentPlan>::encode(const AgentPlan& value) {
    Json out = Json::object();
    write(out, "summary", value.summary);
    write(out, "checkpoints", value.checkpoints);
    write(out, "coverage", value.coverage);
    return out;
}

namespace {
template <JsonValue V>
AgentPlan decodeAgentPlanValue(const V& json) {
    expectObject(json);
    return AgentPlan{
        readRequired<std::string>(json, "summary"),
        readRequired<std::vector<AgentCheckpoint>>(json, "checkpoints"),
        readRequired<AgentCheckpointCoverage>(json, "coverage"),
    };
}
}  // namespace

AgentPlan Codec<AgentPlan>::decode(const Json& json) { return decodeAgentPlanValue(json); }

AgentPlan Codec<AgentPlan>::decode(const TapeValue& json) { return decodeAgentPlanValue(json); }

}  // namespace dovede::json

#include "core/models/agents/reports/AgentWaitingOnJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentWaitingOn>::encode(const AgentWaitingOn& value) {
    Json out = Json::object();
    writeIfPresent(out, "taskID", value.taskID);
    writeIfPresent(out, "note", value.note);
    return out;
}

namespace {
template <JsonValue V>
AgentWaitingOn decodeAgentWaitingOnValue(const V& json) {
    expectObject(json);
    return AgentWaitingOn{readOptional<std::string>(json, "taskID"), readOptional<std::string>(json, "note")};
}
}  // namespace

AgentWaitingOn Codec<AgentWaitingOn>::decode(const Json& json) { return decodeAgentWaitingOnValue(json); }

AgentWaitingOn Codec<AgentWaitingOn>::decode(const TapeValue& json) { return decodeAgentWaitingOnValue(json); }

}  // namespace dovede::json

#include "core/models/agents/reports/AgentCheckpointJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentCheckpoint>::encode(const AgentCheckpoint& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    write(out, "status", value.status);
    return out;
}

namespace {
template <JsonValue V>
AgentCheckpoint decodeAgentCheckpointValue(const V& json) {
    expectObject(json);
    return AgentCheckpoint{
        readRequired<std::string>(json, "id"),
        readRequired<std::string>(json, "title"),
        readRequired<AgentCheckpointStatus>(json, "status"),
    };
}
}  // namespace

AgentCheckpoint Codec<AgentCheckpoint>::decode(const Json& json) { return decodeAgentCheckpointValue(json); }

AgentCheckpoint Codec<AgentCheckpoint>::decode(const TapeValue& json) { return decodeAgentCheckpointValue(json); }

}  // namespace dovede::json

#include "core/models/connections/AgentConnectionAgentJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentConnectionAgent>::encode(const AgentConnectionAgent& value) {
    Json out = Json::object();
    write(out, "agent_id", value.agentID);
    write(out, "label", value.label);
    writeIfPresent(out, "provider", value.provider);
    return out;
}

AgentConnectionAgent Codec<AgentConnectionAgent>::decode(const Json& json) {
    expectObject(json);
    AgentConnectionAgent value;
    value.agentID = readRequired<UUID>(json, "agent_id");
    value.label = readRequired<std::string>(json, "label");
    value.provider = readOptional<std::string>(json, "provider");
    return value;
}

}  // namespace dovede::json

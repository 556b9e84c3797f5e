#include "core/models/connections/AgentEnablementJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentEnablement>::encode(const AgentEnablement& value) {
    Json out = Json::object();
    write(out, "enabled", value.enabled);
    write(out, "eligible", value.eligible);
    writeIfPresent(out, "reason", value.reasonCode);
    return out;
}

AgentEnablement Codec<AgentEnablement>::decode(const Json& json) {
    expectObject(json);
    AgentEnablement value;
    value.enabled = readRequired<bool>(json, "enabled");
    value.eligible = readRequired<bool>(json, "eligible");
    value.reasonCode = readOptional<std::string>(json, "reason");
    return value;
}

}  // namespace dovede::json

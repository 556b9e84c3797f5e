#include "core/models/AgentWaitingOnJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentWaitingOn>::encode(const AgentWaitingOn& value) {
    Json out = Json::object();
    writeIfPresent(out, "taskID", value.taskID);
    writeIfPresent(out, "note", value.note);
    return out;
}

AgentWaitingOn Codec<AgentWaitingOn>::decode(const Json& json) {
    expectObject(json);
    return AgentWaitingOn{readOptional<std::string>(json, "taskID"), readOptional<std::string>(json, "note")};
}

}  // namespace dovede::json

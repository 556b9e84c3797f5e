#include "core/models/agents/tasks/AgentReopenedJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentReopened>::encode(const AgentReopened& value) {
    Json out = Json::object();
    write(out, "at", value.at);
    writeIfPresent(out, "reason", value.reason);
    return out;
}

AgentReopened Codec<AgentReopened>::decode(const Json& json) {
    expectObject(json);
    return AgentReopened{readRequired<Instant>(json, "at"), readOptional<std::string>(json, "reason")};
}

}  // namespace dovede::json

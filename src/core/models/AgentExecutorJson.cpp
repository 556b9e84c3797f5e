#include "core/models/AgentExecutorJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentExecutor>::encode(const AgentExecutor& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "label", value.label);
    writeIfPresent(out, "provider", value.provider);
    return out;
}

AgentExecutor Codec<AgentExecutor>::decode(const Json& json) {
    expectObject(json);
    return AgentExecutor{
        readRequired<std::string>(json, "id"),
        readRequired<std::string>(json, "label"),
        readOptional<std::string>(json, "provider"),
    };
}

}  // namespace dovede::json

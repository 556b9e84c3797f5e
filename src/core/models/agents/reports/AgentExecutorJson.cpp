#include "core/models/agents/reports/AgentExecutorJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentExecutor>::encode(const AgentExecutor& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "label", value.label);
    writeIfPresent(out, "provider", value.provider);
    return out;
}

namespace {
template <JsonValue V>
AgentExecutor decodeAgentExecutorValue(const V& json) {
    expectObject(json);
    return AgentExecutor{
        readRequired<std::string>(json, "id"),
        readRequired<std::string>(json, "label"),
        readOptional<std::string>(json, "provider"),
    };
}
}  // namespace

AgentExecutor Codec<AgentExecutor>::decode(const Json& json) { return decodeAgentExecutorValue(json); }

AgentExecutor Codec<AgentExecutor>::decode(const TapeValue& json) { return decodeAgentExecutorValue(json); }

}  // namespace dovede::json

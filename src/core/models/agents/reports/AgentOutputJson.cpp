#include "core/models/agents/reports/AgentOutputJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/agents/reports/AgentOutputLocatorJson.hpp"

namespace dovede::json {

Json Codec<AgentOutput>::encode(const AgentOutput& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    write(out, "kind", value.kind);
    write(out, "locator", value.locator);
    return out;
}

namespace {
template <JsonValue V>
AgentOutput decodeAgentOutputValue(const V& json) {
    expectObject(json);
    return AgentOutput{
        readRequired<std::string>(json, "id"),
        readRequired<std::string>(json, "title"),
        readRequired<std::string>(json, "kind"),
        readRequired<AgentOutputLocator>(json, "locator"),
    };
}
}  // namespace

AgentOutput Codec<AgentOutput>::decode(const Json& json) { return decodeAgentOutputValue(json); }

AgentOutput Codec<AgentOutput>::decode(const TapeValue& json) { return decodeAgentOutputValue(json); }

}  // namespace dovede::json

#include "core/models/agents/reports/AgentUnclaimedJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a value that is not an object reads as a malformed marker, which is written back as false
namespace dovede::json {

Json Codec<AgentUnclaimed>::encode(const AgentUnclaimed& value) {
    if (value.isMalformed) return false;
    Json out = Json::object();
    writeIfPresent(out, "how", value.how);
    return out;
}

namespace {
template <JsonValue V>
AgentUnclaimed decodeAgentUnclaimedValue(const V& json) {
    if (!value::isObject(json)) return AgentUnclaimed{std::nullopt, true};
    const auto it = value::member(json, "how");
    if (!it || !value::isString(*it)) return AgentUnclaimed{};
    return AgentUnclaimed{std::string(value::text(*it)), false};
}
}  // namespace

AgentUnclaimed Codec<AgentUnclaimed>::decode(const Json& json) { return decodeAgentUnclaimedValue(json); }

AgentUnclaimed Codec<AgentUnclaimed>::decode(const TapeValue& json) { return decodeAgentUnclaimedValue(json); }

}  // namespace dovede::json

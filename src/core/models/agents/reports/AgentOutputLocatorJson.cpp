#include "core/models/agents/reports/AgentOutputLocatorJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: its type names no `Value` variant, which the union tables need; the cases are two one-key records
namespace dovede::json {

Json Codec<AgentOutputLocator>::encode(const AgentOutputLocator& value) {
    Json payload = Json::object();
    if (const auto* web = std::get_if<AgentOutputLocator::Web>(&value.value)) {
        write(payload, "url", web->url);
        return writeUnion("web", std::move(payload));
    }
    write(payload, "id", std::get<AgentOutputLocator::Attachment>(value.value).id);
    return writeUnion("attachment", std::move(payload));
}

namespace {
template <JsonValue V>
AgentOutputLocator decodeAgentOutputLocatorValue(const V& json) {
    const UnionCase unionCase = readUnion(json, {"web", "attachment"});
    return readCase(unionCase, [&](const V& payload) {
        expectObject(payload);
        if (unionCase.index == 0) return AgentOutputLocator::web(readRequired<std::string>(payload, "url"));
        return AgentOutputLocator::attachment(readRequired<std::string>(payload, "id"));
    });
}
}  // namespace

AgentOutputLocator Codec<AgentOutputLocator>::decode(const Json& json) { return decodeAgentOutputLocatorValue(json); }

AgentOutputLocator Codec<AgentOutputLocator>::decode(const TapeValue& json) { return decodeAgentOutputLocatorValue(json); }

}  // namespace dovede::json

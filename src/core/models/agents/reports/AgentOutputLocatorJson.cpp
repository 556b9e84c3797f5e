/*
 * Converts an AgentOutputLocator to and from JSON as a union of records: each variant alternative
 * has a CaseCodec giving its key and fields, and the codec passes the inner variant to the shared
 * union coding.
 */
#include "core/models/agents/reports/AgentOutputLocatorJson.hpp"

#include <string_view>
#include <tuple>

#include "core/json/RecordUnionCoding.hpp"

namespace dovede::json {

// The specialisations must stand before the codec functions below, whose templates use them.
template <>
struct CaseCodec<AgentOutputLocator::Web> {
    static constexpr std::string_view key = "web";
    static constexpr auto fields = fieldsOf<AgentOutputLocator::Web>("url");
};

// A new alternative in AgentOutputLocator::Value needs its own key and fields here.
template <>
struct CaseCodec<AgentOutputLocator::Attachment> {
    static constexpr std::string_view key = "attachment";
    static constexpr auto fields = fieldsOf<AgentOutputLocator::Attachment>("id");
};

Json Codec<AgentOutputLocator>::encode(const AgentOutputLocator& value) { return encodeRecordUnion(value.value); }

AgentOutputLocator Codec<AgentOutputLocator>::decode(const Json& json) {
    return decodeRecordUnion<AgentOutputLocator>(json);
}

AgentOutputLocator Codec<AgentOutputLocator>::decode(const TapeValue& json) {
    return decodeRecordUnion<AgentOutputLocator>(json);
}

}  // namespace dovede::json

/*
 * Writes an AgentExecution as JSON and reads it back as a union of records: each alternative of
 * the variant has a CaseCodec giving its key and its fields. The specialisations must stand before
 * encode and decode, which use them.
 */
#include "core/models/agents/reports/AgentExecutionJson.hpp"

#include <string_view>
#include <tuple>

#include "core/json/RecordUnionCoding.hpp"

namespace dovede::json {

template <>
struct CaseCodec<AgentExecution::NotStarted> {
    static constexpr std::string_view key = "notStarted";
    // This alternative has no data, so its key alone tells it apart.
    static constexpr auto fields = std::tuple{};
};

template <>
struct CaseCodec<AgentExecution::Running> {
    static constexpr std::string_view key = "running";
    static constexpr auto fields = fieldsOf<AgentExecution::Running>("id", "number", "openedAt");
};

template <>
struct CaseCodec<AgentExecution::Finished> {
    static constexpr std::string_view key = "finished";
    // Same order as Finished::members. The first three keys match those of a running attempt.
    static constexpr auto fields =
        fieldsOf<AgentExecution::Finished>("id", "number", "openedAt", "endedAt", "outcome", "summary");
};

Json Codec<AgentExecution>::encode(const AgentExecution& value) { return encodeRecordUnion(value.value); }

AgentExecution Codec<AgentExecution>::decode(const Json& json) { return decodeRecordUnion<AgentExecution>(json); }

}  // namespace dovede::json

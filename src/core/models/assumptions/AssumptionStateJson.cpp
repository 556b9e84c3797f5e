/*
 * Maps each alternative of the state's variant to its own JSON key and payload fields, and hands
 * the actual coding to the record union functions. The specialisations have to stand before the
 * codec functions, which instantiate the templates that look them up.
 */
#include "core/models/assumptions/AssumptionStateJson.hpp"

#include <string_view>
#include <tuple>

#include "core/json/RecordUnionCoding.hpp"

// Every case holds an object, even those without fields (whose contents are ignored).
namespace dovede::json {

template <>
struct CaseCodec<AssumptionState::Operating> {
    static constexpr std::string_view key = "operating";
    // No names to list, since Operating has no members tuple.
    static constexpr auto fields = std::tuple{};
};

template <>
struct CaseCodec<AssumptionState::Challenged> {
    static constexpr std::string_view key = "challenged";
    // The name stands for the single entry of Challenged::members.
    static constexpr auto fields = fieldsOf<AssumptionState::Challenged>("type");
};

template <>
struct CaseCodec<AssumptionState::Escalated> {
    // The payload has the same shape as that of a challenge, so the key alone tells the two apart.
    static constexpr std::string_view key = "escalated";
    static constexpr auto fields = fieldsOf<AssumptionState::Escalated>("type");
};

template <>
struct CaseCodec<AssumptionState::Expired> {
    static constexpr std::string_view key = "expired";
    static constexpr auto fields = std::tuple{};
};

template <>
struct CaseCodec<AssumptionState::Resolved> {
    static constexpr std::string_view key = "resolved";
    static constexpr auto fields = fieldsOf<AssumptionState::Resolved>("outcome");
};

Json Codec<AssumptionState>::encode(const AssumptionState& value) { return encodeRecordUnion(value.value); }

AssumptionState Codec<AssumptionState>::decode(const Json& json) { return decodeRecordUnion<AssumptionState>(json); }

// Uses the same case codecs as the Json overload, so a key changed above changes for both.
AssumptionState Codec<AssumptionState>::decode(const TapeValue& json) {
    return decodeRecordUnion<AssumptionState>(json);
}

}  // namespace dovede::json

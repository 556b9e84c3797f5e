#include "core/models/assumptions/AssumptionStateJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {
namespace {

Json typePayload(ChallengeType type) {
    Json payload = Json::object();
    write(payload, "type", type);
    return payload;
}

}  // namespace

Json Codec<AssumptionState>::encode(const AssumptionState& state) {
    using S = AssumptionState;
    if (std::holds_alternative<S::Operating>(state.value)) return writeUnion("operating");
    if (const auto* c = std::get_if<S::Challenged>(&state.value)) return writeUnion("challenged", typePayload(c->type));
    if (const auto* e = std::get_if<S::Escalated>(&state.value)) return writeUnion("escalated", typePayload(e->type));
    if (std::holds_alternative<S::Expired>(state.value)) return writeUnion("expired");
    Json payload = Json::object();
    write(payload, "outcome", std::get<S::Resolved>(state.value).outcome);
    return writeUnion("resolved", std::move(payload));
}

namespace {
template <JsonValue V>
AssumptionState decodeAssumptionStateValue(const V& json) {
    const UnionCase unionCase = readUnion(json, {"operating", "challenged", "escalated", "expired", "resolved"});
    return readCase(unionCase, [&](const V& payload) {
        // Every case holds an object, even those without fields (whose contents are ignored).
        expectObject(payload);
        switch (unionCase.index) {
            case 0: return AssumptionState::operating();
            case 1: return AssumptionState::challenged(readRequired<ChallengeType>(payload, "type"));
            case 2: return AssumptionState::escalated(readRequired<ChallengeType>(payload, "type"));
            case 3: return AssumptionState::expired();
            default: return AssumptionState::resolved(readRequired<AssumptionResolutionOutcome>(payload, "outcome"));
        }
    });
}
}  // namespace

AssumptionState Codec<AssumptionState>::decode(const Json& json) { return decodeAssumptionStateValue(json); }

AssumptionState Codec<AssumptionState>::decode(const TapeValue& json) { return decodeAssumptionStateValue(json); }

}  // namespace dovede::json

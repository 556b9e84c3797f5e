/*
 * Converts a heads-up item and the reference inside it to and from JSON. Encoding reads the item
 * through its accessors into one object; decoding gathers the parts in locals and passes them to
 * the constructor in a single call. The reference is a union whose case names have to agree
 * between its two directions, and the item codec reaches it through the generic write and read
 * helpers.
 */
#include "core/models/headsup/HeadsUpItemJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/headsup/HeadsUpItemKindJson.hpp"
#include "core/models/headsup/HeadsUpSentenceJson.hpp"

// hand-written: a union of unlabelled identifiers, and an item built through its constructor, read through accessors
namespace dovede::json {

Json Codec<HeadsUpItem::Ref>::encode(const HeadsUpItem::Ref& value) {
    using Ref = HeadsUpItem::Ref;
    if (const auto* assumption = std::get_if<Ref::Assumption>(&value.value)) {
        return writeUnion("assumption", unlabelled(assumption->id.rawValue));
    }
    if (const auto* blocker = std::get_if<Ref::Blocker>(&value.value)) {
        return writeUnion("blocker", unlabelled(blocker->id.rawValue));
    }
    // Reached when neither check above matched. std::get throws std::bad_variant_access for any
    // other alternative, so a new one needs its own branch before this line.
    return writeUnion("challengeResponse", unlabelled(std::get<Ref::ChallengeResponse>(value.value).id.rawValue));
}

HeadsUpItem::Ref Codec<HeadsUpItem::Ref>::decode(const Json& json) {
    // A name's position here is the index switched on below: "blocker" stands at 1 and becomes
    // Ref::blocker. Reorder the names and the cases together.
    const UnionCase unionCase = readUnion(json, {"assumption", "blocker", "challengeResponse"});
    return readCase(unionCase, [&](const Json& payload) {
        switch (unionCase.index) {
            case 0: return HeadsUpItem::Ref::assumption(readUnlabelled<AssumptionID>(payload));
            case 1: return HeadsUpItem::Ref::blocker(readUnlabelled<WorkItemID>(payload));
            // Takes index 2. The payload is an AssumptionID, as in case 0, so only the case name
            // tells the two apart.
            default: return HeadsUpItem::Ref::challengeResponse(readUnlabelled<AssumptionID>(payload));
        }
    });
}

Json Codec<HeadsUpItem>::encode(const HeadsUpItem& value) {
    Json out = Json::object();
    write(out, "id", value.id());
    write(out, "ref", value.ref());
    write(out, "kind", value.kind());
    write(out, "sentence", value.sentence());
    writeIfPresent(out, "detailPrompt", value.detailPrompt());
    writeIfPresent(out, "detail", value.detail());
    write(out, "metaFragments", value.metaFragments());
    writeIfPresent(out, "waitingSince", value.waitingSince());
    write(out, "impact", value.impact());
    write(out, "accessibilityText", value.accessibilityText());
    return out;
}

HeadsUpItem Codec<HeadsUpItem>::decode(const Json& json) {
    expectObject(json);
    auto ref = readRequired<HeadsUpItem::Ref>(json, "ref");
    auto kind = readRequired<HeadsUpItemKind>(json, "kind");
    auto sentence = readRequired<HeadsUpSentence>(json, "sentence");
    auto detailPrompt = readOptional<std::string>(json, "detailPrompt");
    auto detail = readOptional<std::string>(json, "detail");
    auto metaFragments = readRequired<std::vector<std::string>>(json, "metaFragments");
    auto waitingSince = readOptional<Instant>(json, "waitingSince");
    auto impact = readRequired<std::int64_t>(json, "impact");
    // detailPrompt and detail have the same type and stand side by side, so swapping them would
    // still compile.
    return HeadsUpItem(std::move(ref), kind, std::move(sentence), std::move(detailPrompt), std::move(detail),
                       std::move(metaFragments), waitingSince, impact);
}

}  // namespace dovede::json

/*
 * Converts the reason why the story cannot run to and from a JSON union, where the case name is
 * the key and only the unsupported version carries a number. Encode and decode spell the three
 * names separately, so a renamed case must change in both.
 */
#include "core/models/introduction/IntroductionUnavailableReasonJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a union whose case holds an unlabelled payload ({"_0": …})
namespace dovede::json {

Json Codec<IntroductionUnavailableReason>::encode(const IntroductionUnavailableReason& value) {
    using Reason = IntroductionUnavailableReason;
    if (const auto* unsupported = std::get_if<Reason::UnsupportedVersion>(&value.value)) {
        return writeUnion("unsupportedVersion", unlabelled(Codec<std::int64_t>::encode(unsupported->version)));
    }
    if (std::holds_alternative<Reason::IncompleteSeed>(value.value)) return writeUnion("incompleteSeed");
    // With the other two alternatives ruled out above, only InconsistentState is left.
    return writeUnion("inconsistentState");
}

IntroductionUnavailableReason Codec<IntroductionUnavailableReason>::decode(const Json& json) {
    // The order of this list defines `unionCase.index` below: 0 is the unsupported version, 1 the
    // incomplete seed, 2 the inconsistent state.
    const UnionCase unionCase = readUnion(json, {"unsupportedVersion", "incompleteSeed", "inconsistentState"});
    return readCase(unionCase, [&](const Json& payload) {
        if (unionCase.index == 0) {
            return IntroductionUnavailableReason::unsupportedVersion(readUnlabelled<std::int64_t>(payload));
        }
        // The two cases without data still have their payload checked to be an object.
        expectObject(payload);
        if (unionCase.index == 1) return IntroductionUnavailableReason::incompleteSeed();
        return IntroductionUnavailableReason::inconsistentState();
    });
}

}  // namespace dovede::json

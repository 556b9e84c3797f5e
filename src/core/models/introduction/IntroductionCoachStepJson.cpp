/*
 * Turns the coach's step, precondition, full card and card entry into JSON objects and back. Each
 * type has one table of key names, and its encode and decode both use that table, so the two
 * directions can't drift apart. The nested sections, actions and target are unions, whose codecs
 * come from the included unions header.
 */
#include "core/models/introduction/IntroductionCoachStepJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/introduction/IntroductionCoachUnionsJson.hpp"

namespace dovede::json {

namespace {
// The names stand in the order of the type's `members` tuple and are matched to it by place. A
// member added, removed or moved there needs the same change here.
constexpr auto coachPreconditionFields =
    fieldsOf<IntroductionCoachPrecondition>("sections", "creatorOpen", "draftHasTitle");
constexpr auto coachCardStepFields = fieldsOf<IntroductionCoachCard::Step>("number", "title", "detail");
constexpr auto coachCardFields =
    fieldsOf<IntroductionCoachCard>("eyebrow", "steps", "note", "timing", "secondaryTitle");
// The third key is "requires", while the member in that place is `precondition`; the other keys
// are spelled like their members. Renaming a key changes the JSON that is written and expected.
constexpr auto coachStepFields =
    fieldsOf<IntroductionCoachStep>("run", "ordinal", "requires", "heading", "detail", "primaryTitle",
                                    "primaryAction", "backAction", "target", "card");
}  // namespace

Json Codec<IntroductionCoachPrecondition>::encode(const IntroductionCoachPrecondition& value) {
    return encodeFields(value, coachPreconditionFields);
}
IntroductionCoachPrecondition Codec<IntroductionCoachPrecondition>::decode(const Json& json) {
    return decodeFields<IntroductionCoachPrecondition>(json, coachPreconditionFields);
}

Json Codec<IntroductionCoachCard::Step>::encode(const IntroductionCoachCard::Step& value) {
    return encodeFields(value, coachCardStepFields);
}
IntroductionCoachCard::Step Codec<IntroductionCoachCard::Step>::decode(const Json& json) {
    return decodeFields<IntroductionCoachCard::Step>(json, coachCardStepFields);
}

Json Codec<IntroductionCoachCard>::encode(const IntroductionCoachCard& value) {
    return encodeFields(value, coachCardFields);
}
IntroductionCoachCard Codec<IntroductionCoachCard>::decode(const Json& json) {
    return decodeFields<IntroductionCoachCard>(json, coachCardFields);
}

Json Codec<IntroductionCoachStep>::encode(const IntroductionCoachStep& value) {
    return encodeFields(value, coachStepFields);
}
IntroductionCoachStep Codec<IntroductionCoachStep>::decode(const Json& json) {
    return decodeFields<IntroductionCoachStep>(json, coachStepFields);
}

}  // namespace dovede::json

/*
 * Converts the tour's combined value to and from JSON with one field table for both directions.
 * The stage, the card and the coach steps are encoded by their own codecs, whose headers are
 * included here.
 */
#include "core/models/introduction/IntroductionWireProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/introduction/IntroductionCoachStepJson.hpp"
#include "core/models/introduction/IntroductionJourneyPresentationJson.hpp"
#include "core/models/introduction/IntroductionJourneyStageJson.hpp"

namespace dovede::json {

namespace {
// Same order as the struct's `members` tuple.
constexpr auto introductionWireFields = fieldsOf<IntroductionWireProjection>("stage", "presentation", "coach");
}  // namespace

Json Codec<IntroductionWireProjection>::encode(const IntroductionWireProjection& value) {
    return encodeFields(value, introductionWireFields);
}

IntroductionWireProjection Codec<IntroductionWireProjection>::decode(const Json& json) {
    return decodeFields<IntroductionWireProjection>(json, introductionWireFields);
}

}  // namespace dovede::json

/*
 * Turns the journey card into JSON and back through one shared field table, so both directions use
 * the same four keys.
 */
#include "core/models/introduction/IntroductionJourneyPresentationJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/introduction/IntroductionJourneyActionJson.hpp"

namespace dovede::json {

namespace {
// The names stand in the order of the struct's `members` tuple; keep the two in step when a field
// changes.
constexpr auto introductionJourneyPresentationFields = fieldsOf<IntroductionJourneyPresentation>(
    "heading", "detail", "primaryTitle", "primaryAction");
}  // namespace

Json Codec<IntroductionJourneyPresentation>::encode(const IntroductionJourneyPresentation& value) {
    return encodeFields(value, introductionJourneyPresentationFields);
}

IntroductionJourneyPresentation Codec<IntroductionJourneyPresentation>::decode(const Json& json) {
    return decodeFields<IntroductionJourneyPresentation>(json, introductionJourneyPresentationFields);
}

}  // namespace dovede::json

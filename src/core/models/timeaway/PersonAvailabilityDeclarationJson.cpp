/*
 * Converts a person's own time-away declaration to and from JSON, using one flat field table for
 * both directions.
 */
#include "core/models/timeaway/PersonAvailabilityDeclarationJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/availability/CalendarDayJson.hpp"

namespace dovede::json {

namespace {
// The period's six keys come first because the struct's members tuple starts with
// AvailabilityPeriod::members; the two timestamps follow, as they do there.
constexpr auto personAvailabilityDeclarationFields = fieldsOf<PersonAvailabilityDeclaration>(
    "id",
    "user_id",
    "kind",
    "availability",
    "starts_on",
    "ends_on",
    "created_at",
    "updated_at");
}  // namespace

Json Codec<PersonAvailabilityDeclaration>::encode(const PersonAvailabilityDeclaration& value) {
    return encodeFields(value, personAvailabilityDeclarationFields);
}

PersonAvailabilityDeclaration Codec<PersonAvailabilityDeclaration>::decode(const Json& json) {
    return decodeFields<PersonAvailabilityDeclaration>(json, personAvailabilityDeclarationFields);
}

}  // namespace dovede::json

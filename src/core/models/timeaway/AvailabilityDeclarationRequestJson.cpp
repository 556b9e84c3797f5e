/*
 * Writes the body of a time-away declaration as JSON through a field table.
 */
#include "core/models/timeaway/AvailabilityDeclarationRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/availability/CalendarDayJson.hpp"

namespace dovede::json {

namespace {
// Matched by position to the members tuple; "starts_on" and "ends_on" share a type, so a swap
// would go unnoticed by the compiler.
constexpr auto availabilityDeclarationRequestFields =
    fieldsOf<AvailabilityDeclarationRequest>("kind", "availability", "starts_on", "ends_on");
}  // namespace

Json Codec<AvailabilityDeclarationRequest>::encode(const AvailabilityDeclarationRequest& value) {
    return encodeFields(value, availabilityDeclarationRequestFields);
}

}  // namespace dovede::json

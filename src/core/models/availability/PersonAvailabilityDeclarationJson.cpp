/*
 * Converts an availability declaration to and from a JSON object with eight snake_case keys. The
 * two directions list their keys separately, so a key renamed in one must be renamed in the other
 * or written records no longer read back. Decoding treats every field as required. The start and
 * end are calendar days without a time, while the creation and update times are instants.
 */
#include "core/models/availability/PersonAvailabilityDeclarationJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/availability/CalendarDayJson.hpp"

namespace dovede::json {

Json Codec<PersonAvailabilityDeclaration>::encode(const PersonAvailabilityDeclaration& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "user_id", value.userID);
    write(out, "kind", value.kind);
    write(out, "availability", value.availability);
    write(out, "starts_on", value.startsOn);
    write(out, "ends_on", value.endsOn);
    write(out, "created_at", value.createdAt);
    write(out, "updated_at", value.updatedAt);
    return out;
}

PersonAvailabilityDeclaration Codec<PersonAvailabilityDeclaration>::decode(const Json& json) {
    // Runs first, so the field reads below can assume an object.
    expectObject(json);
    PersonAvailabilityDeclaration value;
    value.id = readRequired<UUID>(json, "id");
    value.userID = readRequired<UUID>(json, "user_id");
    value.kind = readRequired<AvailabilityKind>(json, "kind");
    value.availability = readRequired<AvailabilityMode>(json, "availability");
    value.startsOn = readRequired<CalendarDay>(json, "starts_on");
    value.endsOn = readRequired<CalendarDay>(json, "ends_on");
    value.createdAt = readRequired<Instant>(json, "created_at");
    value.updatedAt = readRequired<Instant>(json, "updated_at");
    return value;
}

}  // namespace dovede::json

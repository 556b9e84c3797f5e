/*
 * Converts a workspace availability entry to and from a JSON object. Seven fields are required
 * when reading; the person and the display name may be missing. Both directions spell out their
 * keys by hand, so any change to a key has to be made in both.
 */
#include "core/models/availability/WorkspaceAvailabilityEntryJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/availability/CalendarDayJson.hpp"

namespace dovede::json {

Json Codec<WorkspaceAvailabilityEntry>::encode(const WorkspaceAvailabilityEntry& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "user_id", value.userID);
    write(out, "kind", value.kind);
    write(out, "availability", value.availability);
    write(out, "starts_on", value.startsOn);
    write(out, "ends_on", value.endsOn);
    // These two are optional in the entry and are read back with `readOptional`, so an entry
    // without a known person survives a round trip. The email has no such allowance.
    writeIfPresent(out, "person_id", value.personID);
    writeIfPresent(out, "display_name", value.displayName);
    write(out, "email", value.email);
    return out;
}

WorkspaceAvailabilityEntry Codec<WorkspaceAvailabilityEntry>::decode(const Json& json) {
    // Rejecting other JSON kinds comes before any field is looked up.
    expectObject(json);
    WorkspaceAvailabilityEntry value;
    value.id = readRequired<UUID>(json, "id");
    value.userID = readRequired<UUID>(json, "user_id");
    value.kind = readRequired<AvailabilityKind>(json, "kind");
    value.availability = readRequired<AvailabilityMode>(json, "availability");
    value.startsOn = readRequired<CalendarDay>(json, "starts_on");
    value.endsOn = readRequired<CalendarDay>(json, "ends_on");
    value.personID = readOptional<PersonID>(json, "person_id");
    value.displayName = readOptional<std::string>(json, "display_name");
    value.email = readRequired<std::string>(json, "email");
    return value;
}

}  // namespace dovede::json

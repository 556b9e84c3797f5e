/*
 * Converts a WorkspaceAvailabilityEntry to a JSON object and back through one table of field
 * names, which both directions share so that they cannot disagree on a key.
 */
#include "core/models/timeaway/WorkspaceAvailabilityEntryJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/availability/CalendarDayJson.hpp"

namespace dovede::json {

namespace {
// Names pair with the entry's member tuple by position: those of AvailabilityPeriod come first,
// then person_id, display_name and email.
constexpr auto workspaceAvailabilityEntryFields = fieldsOf<WorkspaceAvailabilityEntry>(
    "id",
    "user_id",
    "kind",
    "availability",
    "starts_on",
    "ends_on",
    "person_id",
    "display_name",
    "email");
}  // namespace

Json Codec<WorkspaceAvailabilityEntry>::encode(const WorkspaceAvailabilityEntry& value) {
    return encodeFields(value, workspaceAvailabilityEntryFields);
}

WorkspaceAvailabilityEntry Codec<WorkspaceAvailabilityEntry>::decode(const Json& json) {
    return decodeFields<WorkspaceAvailabilityEntry>(json, workspaceAvailabilityEntryFields);
}

}  // namespace dovede::json

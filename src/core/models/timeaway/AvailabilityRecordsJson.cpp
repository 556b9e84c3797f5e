/*
 * Converts the two kinds of time-away record, a person's own declaration and a workspace roster
 * entry, to and from JSON. Both build on AvailabilityPeriod, so one table holds the period's keys
 * and each record adds a table of its own. Encoding uses the joined table, while decoding takes
 * the two parts separately.
 */
#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/availability/CalendarDayJson.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclarationJson.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntryJson.hpp"

namespace dovede::json {

namespace {
// The keys of the period, which an own declaration and a roster entry share.
constexpr auto availabilityPeriodFields =
    fieldsOf<AvailabilityPeriod>("id", "user_id", "kind", "availability", "starts_on", "ends_on");

// These keys name their members directly, because the struct's full members tuple also begins with
// the six of the period.
constexpr auto personAvailabilityDeclarationOwnFields = std::tuple{
    field("created_at", &PersonAvailabilityDeclaration::createdAt), field("updated_at", &PersonAvailabilityDeclaration::updatedAt)};
constexpr auto personAvailabilityDeclarationFields =
    std::tuple_cat(availabilityPeriodFields, personAvailabilityDeclarationOwnFields);

constexpr auto workspaceAvailabilityEntryOwnFields =
    std::tuple{field("person_id", &WorkspaceAvailabilityEntry::personID),
               field("display_name", &WorkspaceAvailabilityEntry::displayName), field("email", &WorkspaceAvailabilityEntry::email)};
// Pointers to the period's members also work on the derived entry, so the joined table covers the
// whole record.
constexpr auto workspaceAvailabilityEntryFields =
    std::tuple_cat(availabilityPeriodFields, workspaceAvailabilityEntryOwnFields);

}  // namespace

Json Codec<PersonAvailabilityDeclaration>::encode(const PersonAvailabilityDeclaration& value) {
    return encodeFields(value, personAvailabilityDeclarationFields);
}

PersonAvailabilityDeclaration Codec<PersonAvailabilityDeclaration>::decode(const Json& json) {
    // The base and the derived part are passed as separate tables, matching a struct that holds
    // its period as a base class.
    return decodeFieldsOnBase<PersonAvailabilityDeclaration, AvailabilityPeriod>(
        json, availabilityPeriodFields, personAvailabilityDeclarationOwnFields);
}

Json Codec<WorkspaceAvailabilityEntry>::encode(const WorkspaceAvailabilityEntry& value) {
    return encodeFields(value, workspaceAvailabilityEntryFields);
}

WorkspaceAvailabilityEntry Codec<WorkspaceAvailabilityEntry>::decode(const Json& json) {
    return decodeFieldsOnBase<WorkspaceAvailabilityEntry, AvailabilityPeriod>(json, availabilityPeriodFields,
                                                                          workspaceAvailabilityEntryOwnFields);
}

}  // namespace dovede::json

/*
 * Encodes and decodes meetings through one field table, so a Json and a TapeValue are read by the
 * same keys.
 */
#include "core/models/blockers/MeetingJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys stand in the order of Meeting's members tuple; change both together.
constexpr auto meetingFields = fieldsOf<Meeting>(
    "id",
    "title",
    "effect",
    "relatedItemIDs",
    "startsAt",
    "durationMinutes",
    "summary");
}  // namespace

Json Codec<Meeting>::encode(const Meeting& value) { return encodeFields(value, meetingFields); }

Meeting Codec<Meeting>::decode(const Json& json) { return decodeFields<Meeting>(json, meetingFields); }

Meeting Codec<Meeting>::decode(const TapeValue& json) { return decodeFields<Meeting>(json, meetingFields); }

}  // namespace dovede::json

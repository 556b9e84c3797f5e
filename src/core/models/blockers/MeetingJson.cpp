#include "core/models/blockers/MeetingJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto meetingFields = std::tuple{
    field("id", &Meeting::id),
    field("title", &Meeting::title),
    field("effect", &Meeting::effect),
    field("relatedItemIDs", &Meeting::relatedItemIDs),
    field("startsAt", &Meeting::startsAt),
    field("durationMinutes", &Meeting::durationMinutes),
    field("summary", &Meeting::summary),
};
}  // namespace

Json Codec<Meeting>::encode(const Meeting& value) { return encodeFields(value, meetingFields); }

Meeting Codec<Meeting>::decode(const Json& json) { return decodeFields<Meeting>(json, meetingFields); }

Meeting Codec<Meeting>::decode(const TapeValue& json) { return decodeFields<Meeting>(json, meetingFields); }

}  // namespace dovede::json

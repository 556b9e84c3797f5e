#include "core/models/MeetingJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<Meeting>::encode(const Meeting& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    write(out, "effect", value.effect);
    write(out, "relatedItemIDs", value.relatedItemIDs);
    write(out, "startsAt", value.startsAt);
    write(out, "durationMinutes", value.durationMinutes);
    write(out, "summary", value.summary);
    return out;
}

Meeting Codec<Meeting>::decode(const Json& json) {
    expectObject(json);
    return Meeting{
        readRequired<MeetingID>(json, "id"),
        readRequired<std::string>(json, "title"),
        readRequired<MeetingMomentumEffect>(json, "effect"),
        readRequired<std::vector<WorkItemID>>(json, "relatedItemIDs"),
        readRequired<Instant>(json, "startsAt"),
        readRequired<std::int64_t>(json, "durationMinutes"),
        readRequired<std::string>(json, "summary"),
    };
}

}  // namespace dovede::json

#include "core/models/AssumptionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/AgentMentionJson.hpp"
#include "core/models/AssumptionStateJson.hpp"

namespace dovede::json {

Json Codec<Assumption>::encode(const Assumption& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    write(out, "description", value.description);
    writeIfPresent(out, "createdBy", value.createdBy);
    write(out, "createdAt", value.createdAt);
    write(out, "linkedWorkItemIDs", value.linkedWorkItemIDs);
    writeIfPresent(out, "linkedMeetingID", value.linkedMeetingID);
    write(out, "affectedPersonIDs", value.affectedPersonIDs);
    writeIfPresent(out, "expiresAt", value.expiresAt);
    write(out, "state", value.state);
    writeIfPresent(out, "mentions", value.mentions);
    return out;
}

Assumption Codec<Assumption>::decode(const Json& json) {
    expectObject(json);
    return Assumption{
        .id = readRequired<AssumptionID>(json, "id"),
        .title = readRequired<std::string>(json, "title"),
        .description = readRequired<std::string>(json, "description"),
        .createdBy = readOptional<PersonID>(json, "createdBy"),
        .createdAt = readRequired<Instant>(json, "createdAt"),
        .linkedWorkItemIDs = readRequired<std::vector<WorkItemID>>(json, "linkedWorkItemIDs"),
        .linkedMeetingID = readOptional<MeetingID>(json, "linkedMeetingID"),
        .affectedPersonIDs = readRequired<std::vector<PersonID>>(json, "affectedPersonIDs"),
        .expiresAt = readOptional<Instant>(json, "expiresAt"),
        .state = readRequired<AssumptionState>(json, "state"),
        .mentions = readOptional<std::vector<AgentMention>>(json, "mentions"),
    };
}

}  // namespace dovede::json

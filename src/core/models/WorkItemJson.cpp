#include "core/models/WorkItemJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<WorkItem>::encode(const WorkItem& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    write(out, "summary", value.summary);
    write(out, "status", value.status);
    write(out, "dependencyIDs", value.dependencyIDs);
    write(out, "downstreamIDs", value.downstreamIDs);
    write(out, "affectedPersonIDs", value.affectedPersonIDs);
    writeIfPresent(out, "meetingID", value.meetingID);
    write(out, "suggestedRecovery", value.suggestedRecovery);
    write(out, "updatedAt", value.updatedAt);
    write(out, "dependencyEpisodeIDsV2", value.dependencyEpisodeIDsV2);
    return out;
}

// Tasks written by earlier versions lack the later fields, so those fall back to empty
// values; a present value of the wrong type still fails.
WorkItem Codec<WorkItem>::decode(const Json& json) {
    expectObject(json);
    return WorkItem{
        readRequired<WorkItemID>(json, "id"),
        readRequired<std::string>(json, "title"),
        readRequired<std::string>(json, "summary"),
        readRequired<WorkStatus>(json, "status"),
        readOr<std::vector<WorkItemID>>(json, "dependencyIDs", {}),
        readOr<std::vector<WorkItemID>>(json, "downstreamIDs", {}),
        readOr<std::vector<PersonID>>(json, "affectedPersonIDs", {}),
        readOptional<MeetingID>(json, "meetingID"),
        readOr<std::string>(json, "suggestedRecovery", {}),
        readRequired<Instant>(json, "updatedAt"),
        readOr<std::unordered_map<WorkItemID, RelianceEpisodeID>>(json, "dependencyEpisodeIDsV2", {}),
    };
}

}  // namespace dovede::json

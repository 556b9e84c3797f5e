#include "core/models/WorkspaceProjectJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/SetCoding.hpp"

namespace dovede::json {

Json Codec<WorkspaceProject>::encode(const WorkspaceProject& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "name", value.name);
    write(out, "createdAt", value.createdAt);
    write(out, "updatedAt", value.updatedAt);
    write(out, "lastOpenedAt", value.lastOpenedAt);
    writeIfPresent(out, "deletedAt", value.deletedAt);
    writeIfPresent(out, "introductionVersion", value.introductionVersion);
    writeIfPresent(out, "trackedContextItemIDs", value.trackedContextItemIDs);
    return out;
}

WorkspaceProject Codec<WorkspaceProject>::decode(const Json& json) {
    expectObject(json);
    return WorkspaceProject{
        readRequired<ProjectID>(json, "id"),
        readRequired<std::string>(json, "name"),
        readRequired<Instant>(json, "createdAt"),
        readRequired<Instant>(json, "updatedAt"),
        readRequired<Instant>(json, "lastOpenedAt"),
        readOptional<Instant>(json, "deletedAt"),
        readOptional<std::int64_t>(json, "introductionVersion"),
        readOptional<std::unordered_set<WorkItemID>>(json, "trackedContextItemIDs"),
    };
}

}  // namespace dovede::json

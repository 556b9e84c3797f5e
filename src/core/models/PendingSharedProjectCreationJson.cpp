#include "core/models/PendingSharedProjectCreationJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<PendingSharedProjectCreation>::encode(const PendingSharedProjectCreation& value) {
    Json out = Json::object();
    write(out, "normalizedName", value.normalizedName);
    write(out, "boardMode", value.boardMode);
    write(out, "clientCreationID", value.clientCreationID);
    writeIfPresent(out, "serverWorkspaceID", value.serverWorkspaceID);
    writeIfPresent(out, "serverProjectID", value.serverProjectID);
    writeIfPresent(out, "ownerTeamID", value.ownerTeamID);
    return out;
}

PendingSharedProjectCreation Codec<PendingSharedProjectCreation>::decode(const Json& json) {
    expectObject(json);
    return PendingSharedProjectCreation{
        readRequired<std::string>(json, "normalizedName"),
        readRequired<ProjectBoardMode>(json, "boardMode"),
        readRequired<UUID>(json, "clientCreationID"),
        readOptional<UUID>(json, "serverWorkspaceID"),
        readOptional<UUID>(json, "serverProjectID"),
        readOptional<UUID>(json, "ownerTeamID"),
    };
}

}  // namespace dovede::json

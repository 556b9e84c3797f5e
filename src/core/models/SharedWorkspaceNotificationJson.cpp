#include "core/models/SharedWorkspaceNotificationJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<SharedWorkspaceNotification>::encode(const SharedWorkspaceNotification& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "workspace_id", value.workspaceID);
    writeIfPresent(out, "project_id", value.projectID);
    writeIfPresent(out, "actor_user_id", value.actorUserID);
    write(out, "type", value.type);
    write(out, "payload", value.payload);
    write(out, "created_at", value.createdAt);
    writeIfPresent(out, "read_at", value.readAt);
    return out;
}

SharedWorkspaceNotification Codec<SharedWorkspaceNotification>::decode(const Json& json) {
    expectObject(json);
    return SharedWorkspaceNotification{
        readRequired<UUID>(json, "id"),
        readRequired<UUID>(json, "workspace_id"),
        readOptional<UUID>(json, "project_id"),
        readOptional<UUID>(json, "actor_user_id"),
        readRequired<std::string>(json, "type"),
        readRequired<std::map<std::string, std::string>>(json, "payload"),
        readRequired<Instant>(json, "created_at"),
        readOptional<Instant>(json, "read_at"),
    };
}

}  // namespace dovede::json

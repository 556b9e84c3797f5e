/*
 * Converts a notification to and from JSON through one shared table of keys and members, so encode
 * and decode cannot disagree on a key's spelling.
 */
#include "core/models/sharing/SharedWorkspaceNotificationJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// A member added to the struct needs an entry here too, or it is neither written nor read.
// Changing a key changes both directions at once, so JSON that holds the old key no longer
// matches.
constexpr auto sharedWorkspaceNotificationFields = std::tuple{
    field("id", &SharedWorkspaceNotification::id),
    field("workspace_id", &SharedWorkspaceNotification::workspaceID),
    field("project_id", &SharedWorkspaceNotification::projectID),
    field("actor_user_id", &SharedWorkspaceNotification::actorUserID),
    field("type", &SharedWorkspaceNotification::type),
    field("payload", &SharedWorkspaceNotification::payload),
    field("created_at", &SharedWorkspaceNotification::createdAt),
    field("read_at", &SharedWorkspaceNotification::readAt),
};
}  // namespace

Json Codec<SharedWorkspaceNotification>::encode(const SharedWorkspaceNotification& value) { return encodeFields(value, sharedWorkspaceNotificationFields); }

SharedWorkspaceNotification Codec<SharedWorkspaceNotification>::decode(const Json& json) { return decodeFields<SharedWorkspaceNotification>(json, sharedWorkspaceNotificationFields); }

}  // namespace dovede::json

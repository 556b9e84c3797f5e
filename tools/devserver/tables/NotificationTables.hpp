#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/tables/WorkspaceConnection.hpp"

namespace dovede::devserver {

// Each account's notifications.
class NotificationTables {
public:
    explicit NotificationTables(WorkspaceConnection& connection) : connection_(connection) {}

    struct Notification {
        std::string id;
        std::string userID;
        std::string workspaceID;
        std::optional<std::string> projectID;
        std::optional<std::string> actorUserID;
        std::string type;
        std::string payload;  // a JSON object of strings
        std::int64_t createdAt = 0;
        std::optional<std::int64_t> readAt;
    };
    bool createNotification(const Notification& notification);
    std::vector<Notification> notificationsOf(const std::string& userID);
    // The notification after marking it read; nothing when it is not the user's.
    std::optional<Notification> markNotificationRead(const std::string& id, const std::string& userID,
                                                     std::int64_t now);

private:
    WorkspaceConnection& connection_;
};

}  // namespace dovede::devserver

/*
 * Stores notifications in SQLite, lists a user's and stamps the time one was read. Each method
 * holds the connection's lock for its whole body, and rows come back through one shared column
 * list and one reader. The mutex is not recursive, so a method here cannot call another while it
 * holds the lock.
 */
#include "devserver/tables/NotificationTables.hpp"

#include <sqlite3.h>

#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {

namespace {

using Statement = SqliteStatement;

// Columns count from 0 in the order of notificationColumns, while bind counts from 1. A column
// added or moved in that list has to move here as well.
NotificationTables::Notification readNotification(const Statement& row) {
    return NotificationTables::Notification{row.text(0),         row.text(1), row.text(2),    row.optionalText(3),
                                           row.optionalText(4), row.text(5), row.text(6),    row.integer(7),
                                           row.optionalInteger(8)};
}

const char* const notificationColumns =
    "SELECT id, user_id, workspace_id, project_id, actor_user_id, type, payload, created_at, read_at "
    "FROM notifications ";

}  // namespace

bool NotificationTables::createNotification(const Notification& notification) {
    std::lock_guard lock(connection_.mutex);
    Statement insert(connection_.statements,
                     "INSERT INTO notifications (id, user_id, workspace_id, project_id, actor_user_id, type, payload, "
                     "created_at, read_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, notification.id)
        .bind(2, notification.userID)
        .bind(3, notification.workspaceID)
        .bind(4, notification.projectID)
        .bind(5, notification.actorUserID)
        .bind(6, notification.type)
        .bind(7, notification.payload)
        .bind(8, notification.createdAt)
        .bind(9, notification.readAt);
    return insert.run();
}

// Newest first; notifications created at the same time fall back to id, so the order stays the
// same between calls.
std::vector<NotificationTables::Notification> NotificationTables::notificationsOf(const std::string& userID) {
    std::lock_guard lock(connection_.mutex);
    return allRows(connection_.statements, std::string(notificationColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id",
                   readNotification, userID);
}

std::optional<NotificationTables::Notification> NotificationTables::markNotificationRead(const std::string& id,
                                                                                      const std::string& userID,
                                                                                      std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    // COALESCE keeps the first read time: marked at 100 and again at 200, the row still holds 100.
    // SQLite counts a matched row as changed even when its value stays the same, so the second
    // call also returns the notification.
    Statement update(connection_.statements,
                     "UPDATE notifications SET read_at = COALESCE(read_at, ?) WHERE id = ? AND user_id = ?");
    update.bind(1, now).bind(2, id).bind(3, userID);
    if (!update.run() || sqlite3_changes(connection_.handle) != 1) return std::nullopt;
    return firstRow(connection_.statements, std::string(notificationColumns) + "WHERE id = ?", readNotification, id);
}

}  // namespace dovede::devserver

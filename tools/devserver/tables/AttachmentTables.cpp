/*
 * Stores attachment uploads as rows of one table and answers which upload an attachment id stands
 * for. `startUpload` adds an uncompleted row, `completeUpload` marks it completed, and
 * `deleteAttachment` stamps a deletion time without removing anything. One attachment id may have
 * several rows, so lookups by it have to choose or merge. Each method holds the connection's mutex
 * throughout, which also keeps `sqlite3_changes` tied to the statement just run.
 */
#include "devserver/tables/AttachmentTables.hpp"

#include <sqlite3.h>

#include "devserver/SqliteStatement.hpp"

namespace dovede::devserver {

namespace {

using Statement = SqliteStatement;

// Columns are read by position, so the order here, in `attachmentColumns` and in the fields of
// `Attachment` must change together.
AttachmentTables::Attachment readAttachment(const Statement& row) {
    return AttachmentTables::Attachment{row.text(0),  row.text(1),    row.text(2),    row.text(3),
                                         row.text(4),  row.text(5),    row.text(6),    row.text(7),
                                         row.text(8),  row.integer(9), row.text(10),   row.integer(11),
                                         row.integer(12) != 0, row.optionalInteger(13)};
}

// Ends with a space because the callers append their WHERE clause directly.
const char* const attachmentColumns =
    "SELECT upload_id, workspace_id, project_id, work_item_id, attachment_id, blob_id, object_key, filename, "
    "content_type, byte_size, created_by_user_id, created_at, completed, deleted_at FROM attachments ";

}  // namespace

AttachmentTables::UploadStart AttachmentTables::startUpload(const Attachment& upload) {
    std::lock_guard lock(connection_.mutex);
    // The check and the insert are one statement, so two members starting under a new id
    // at once cannot both get it.
    Statement insert(connection_.statements,
                     "INSERT INTO attachments (upload_id, workspace_id, project_id, work_item_id, attachment_id, "
                     "blob_id, object_key, filename, content_type, byte_size, created_by_user_id, created_at) "
                     "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM attachments "
                     "WHERE project_id = ?3 AND attachment_id = ?5 AND created_by_user_id != ?11)");
    // The plain marks are numbered 1 to 12 from the left, and ?3, ?5 and ?11 reuse the project,
    // attachment and creator. Reordering the columns means changing those numbers as well.
    insert.bind(1, upload.uploadID)
        .bind(2, upload.workspaceID)
        .bind(3, upload.projectID)
        .bind(4, upload.workItemID)
        .bind(5, upload.attachmentID)
        .bind(6, upload.blobID)
        .bind(7, upload.objectKey)
        .bind(8, upload.filename)
        .bind(9, upload.contentType)
        .bind(10, upload.byteSize)
        .bind(11, upload.createdByUserID)
        .bind(12, upload.createdAt);
    if (!insert.run()) return UploadStart::failed;
    // A statement that ran but inserted no row was stopped by the NOT EXISTS test. Uncompleted and
    // deleted rows of another account also hold the id; the same account may start again under it.
    return sqlite3_changes(connection_.handle) == 1 ? UploadStart::started : UploadStart::idTaken;
}

std::optional<AttachmentTables::Attachment> AttachmentTables::upload(const std::string& projectID,
                                                                       const std::string& uploadID) {
    std::lock_guard lock(connection_.mutex);
    return firstRow(connection_.statements, std::string(attachmentColumns) + "WHERE project_id = ? AND upload_id = ?",
                    readAttachment, projectID, uploadID);
}

std::optional<AttachmentTables::Attachment> AttachmentTables::attachment(const std::string& projectID,
                                                                           const std::string& attachmentID) {
    // `deleted_at IS NOT NULL` sorts as 0 before 1, so live rows come first: with completed
    // uploads from time 10 (deleted) and 20 (live), the one from 20 is returned. `rowid` settles
    // equal times.
    std::lock_guard lock(connection_.mutex);
    // A later upload under the id never replaces the bytes its first one fixed.
    return firstRow(connection_.statements,
                    std::string(attachmentColumns) +
                        "WHERE project_id = ? AND attachment_id = ? AND completed = 1 "
                        "ORDER BY deleted_at IS NOT NULL, created_at, rowid LIMIT 1",
                    readAttachment, projectID, attachmentID);
}

std::optional<AttachmentTables::Attachment> AttachmentTables::attachmentByObjectKey(const std::string& objectKey) {
    std::lock_guard lock(connection_.mutex);
    // Uncompleted and deleted uploads are found too, so callers have to look at `completed` and
    // `deletedAt`.
    return firstRow(connection_.statements, std::string(attachmentColumns) + "WHERE object_key = ?", readAttachment, objectKey);
}

bool AttachmentTables::completeUpload(const std::string& uploadID) {
    std::lock_guard lock(connection_.mutex);
    Statement update(connection_.statements, "UPDATE attachments SET completed = 1 WHERE upload_id = ?");
    update.bind(1, uploadID);
    // SQLite counts matched rows even when the value stays the same, so completing an upload twice
    // succeeds both times; an unknown id gives false.
    return update.run() && sqlite3_changes(connection_.handle) == 1;
}

bool AttachmentTables::deleteAttachment(const std::string& projectID, const std::string& attachmentID,
                                         std::int64_t now) {
    std::lock_guard lock(connection_.mutex);
    // Marks every upload under the id, uncompleted ones included. COALESCE keeps the first time:
    // deleting at 100 and again at 200 leaves 100, and the second call still returns true.
    Statement update(connection_.statements,
                     "UPDATE attachments SET deleted_at = COALESCE(deleted_at, ?) WHERE project_id = ? AND "
                     "attachment_id = ?");
    update.bind(1, now).bind(2, projectID).bind(3, attachmentID);
    return update.run() && sqlite3_changes(connection_.handle) > 0;
}


std::vector<std::string> AttachmentTables::liveAttachmentIDs(const std::string& projectID) {
    std::lock_guard lock(connection_.mutex);
    // DISTINCT is needed because several completed uploads may share one attachment id.
    return allRows(connection_.statements,
                   "SELECT DISTINCT attachment_id FROM attachments WHERE project_id = ? AND completed = 1 AND "
                   "deleted_at IS NULL ORDER BY attachment_id",
                   firstColumnText, projectID);
}

}  // namespace dovede::devserver

#include "core/services/attachments/AttachmentMetadataResponseJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

AttachmentMetadataResponse Codec<AttachmentMetadataResponse>::decode(const Json& json) {
    expectObject(json);
    AttachmentMetadataResponse value;
    value.id = readRequired<UUID>(json, "id");
    value.workspaceID = readRequired<UUID>(json, "workspace_id");
    value.projectID = readRequired<UUID>(json, "project_id");
    value.workItemID = readRequired<WorkItemID>(json, "work_item_id");
    value.attachmentID = readRequired<AttachmentID>(json, "attachment_id");
    value.blobID = readRequired<AttachmentBlobID>(json, "blob_id");
    value.filename = readRequired<std::string>(json, "filename");
    value.contentType = readRequired<std::string>(json, "content_type");
    value.byteSize = readRequired<std::int64_t>(json, "byte_size");
    value.createdByUserID = readOptional<UUID>(json, "created_by_user_id");
    value.createdAt = readRequired<Instant>(json, "created_at");
    value.deletedAt = readOptional<Instant>(json, "deleted_at");
    return value;
}

}  // namespace dovede::json

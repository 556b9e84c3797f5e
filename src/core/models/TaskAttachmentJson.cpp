#include "core/models/TaskAttachmentJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<TaskAttachment>::encode(const TaskAttachment& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "workItemID", value.workItemID);
    write(out, "blobID", value.blobID);
    write(out, "filename", value.filename);
    write(out, "contentType", value.contentType);
    write(out, "byteSize", value.byteSize);
    write(out, "previewKind", value.previewKind);
    write(out, "storageKind", value.storageKind);
    write(out, "createdAt", value.createdAt);
    writeIfPresent(out, "createdBy", value.createdBy);
    return out;
}

TaskAttachment Codec<TaskAttachment>::decode(const Json& json) {
    expectObject(json);
    return TaskAttachment{
        readRequired<AttachmentID>(json, "id"),
        readRequired<WorkItemID>(json, "workItemID"),
        readRequired<AttachmentBlobID>(json, "blobID"),
        readRequired<std::string>(json, "filename"),
        readRequired<std::string>(json, "contentType"),
        readRequired<std::int64_t>(json, "byteSize"),
        readRequired<AttachmentPreviewKind>(json, "previewKind"),
        readRequired<AttachmentStorageKind>(json, "storageKind"),
        readRequired<Instant>(json, "createdAt"),
        readOptional<PersonID>(json, "createdBy"),
    };
}

}  // namespace dovede::json

#include "core/models/attachments/TaskAttachmentJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto taskAttachmentFields = std::tuple{
    field("id", &TaskAttachment::id),
    field("workItemID", &TaskAttachment::workItemID),
    field("blobID", &TaskAttachment::blobID),
    field("filename", &TaskAttachment::filename),
    field("contentType", &TaskAttachment::contentType),
    field("byteSize", &TaskAttachment::byteSize),
    field("previewKind", &TaskAttachment::previewKind),
    field("storageKind", &TaskAttachment::storageKind),
    field("createdAt", &TaskAttachment::createdAt),
    field("createdBy", &TaskAttachment::createdBy),
};
}  // namespace

Json Codec<TaskAttachment>::encode(const TaskAttachment& value) { return encodeFields(value, taskAttachmentFields); }

TaskAttachment Codec<TaskAttachment>::decode(const Json& json) { return decodeFields<TaskAttachment>(json, taskAttachmentFields); }

TaskAttachment Codec<TaskAttachment>::decode(const TapeValue& json) { return decodeFields<TaskAttachment>(json, taskAttachmentFields); }

}  // namespace dovede::json

/*
 * Converts TaskAttachment to and from JSON through one shared table of keys, so the encoder and
 * both decoders agree on every name.
 */
#include "core/models/attachments/TaskAttachmentJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// These keys are camelCase with a capital ID, unlike the snake_case of the account server's
// bodies; renaming one changes both what is written and what is accepted.
constexpr auto taskAttachmentFields = fieldsOf<TaskAttachment>(
    "id",
    "workItemID",
    "blobID",
    "filename",
    "contentType",
    "byteSize",
    "previewKind",
    "storageKind",
    "createdAt",
    "createdBy");
}  // namespace

Json Codec<TaskAttachment>::encode(const TaskAttachment& value) { return encodeFields(value, taskAttachmentFields); }

TaskAttachment Codec<TaskAttachment>::decode(const Json& json) { return decodeFields<TaskAttachment>(json, taskAttachmentFields); }

TaskAttachment Codec<TaskAttachment>::decode(const TapeValue& json) { return decodeFields<TaskAttachment>(json, taskAttachmentFields); }

}  // namespace dovede::json

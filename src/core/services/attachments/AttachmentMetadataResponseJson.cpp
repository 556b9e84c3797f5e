/*
 * Reads an attachment's metadata from JSON by handing a table of key names to the shared field
 * decoder.
 */
#include "core/services/attachments/AttachmentMetadataResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The twelve keys follow the order of the struct's members tuple, so a reordering must touch both.
constexpr auto attachmentMetadataResponseFields = fieldsOf<AttachmentMetadataResponse>(
    "id",
    "workspace_id",
    "project_id",
    "work_item_id",
    "attachment_id",
    "blob_id",
    "filename",
    "content_type",
    "byte_size",
    "created_by_user_id",
    "created_at",
    "deleted_at");
}  // namespace

AttachmentMetadataResponse Codec<AttachmentMetadataResponse>::decode(const Json& json) {
    return decodeFields<AttachmentMetadataResponse>(json, attachmentMetadataResponseFields);
}

}  // namespace dovede::json

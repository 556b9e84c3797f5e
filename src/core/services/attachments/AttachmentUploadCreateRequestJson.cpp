/*
 * Writes an upload creation request as JSON by handing the value and a table of key names to the
 * shared field encoder.
 */
#include "core/services/attachments/AttachmentUploadCreateRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys follow the struct's members tuple.
constexpr auto attachmentUploadCreateRequestFields = fieldsOf<AttachmentUploadCreateRequest>(
    "work_item_id",
    "filename",
    "content_type",
    "byte_size",
    "attachment_id",
    "blob_id");
}  // namespace

Json Codec<AttachmentUploadCreateRequest>::encode(const AttachmentUploadCreateRequest& value) {
    return encodeFields(value, attachmentUploadCreateRequestFields);
}

}  // namespace dovede::json

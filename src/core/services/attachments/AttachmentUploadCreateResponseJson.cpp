/*
 * Reads the reply to an upload creation from JSON by handing a table of key names to the shared
 * field decoder.
 */
#include "core/services/attachments/AttachmentUploadCreateResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The seven keys follow the order of the struct's members tuple.
constexpr auto attachmentUploadCreateResponseFields = fieldsOf<AttachmentUploadCreateResponse>(
    "upload_id",
    "attachment_id",
    "blob_id",
    "object_key",
    "upload_url",
    "upload_url_expires_at",
    "required_headers");
}  // namespace

AttachmentUploadCreateResponse Codec<AttachmentUploadCreateResponse>::decode(const Json& json) {
    return decodeFields<AttachmentUploadCreateResponse>(json, attachmentUploadCreateResponseFields);
}

}  // namespace dovede::json

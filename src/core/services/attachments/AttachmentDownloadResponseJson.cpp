/*
 * Reads a download reply from JSON by handing a table of key names to the shared field decoder.
 */
#include "core/services/attachments/AttachmentDownloadResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// One key per entry of the struct's members tuple, in the same order.
constexpr auto attachmentDownloadResponseFields = fieldsOf<AttachmentDownloadResponse>(
    "download_url",
    "download_url_expires_at",
    "filename",
    "content_type",
    "byte_size");
}  // namespace

AttachmentDownloadResponse Codec<AttachmentDownloadResponse>::decode(const Json& json) {
    return decodeFields<AttachmentDownloadResponse>(json, attachmentDownloadResponseFields);
}

}  // namespace dovede::json

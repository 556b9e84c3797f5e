#include "core/services/attachments/AttachmentDownloadResponseJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

AttachmentDownloadResponse Codec<AttachmentDownloadResponse>::decode(const Json& json) {
    expectObject(json);
    AttachmentDownloadResponse value;
    value.downloadURL = readRequired<std::string>(json, "download_url");
    value.downloadURLExpiresAt = readRequired<Instant>(json, "download_url_expires_at");
    value.filename = readRequired<std::string>(json, "filename");
    value.contentType = readRequired<std::string>(json, "content_type");
    value.byteSize = readRequired<std::int64_t>(json, "byte_size");
    return value;
}

}  // namespace dovede::json

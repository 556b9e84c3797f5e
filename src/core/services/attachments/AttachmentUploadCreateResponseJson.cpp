#include "core/services/attachments/AttachmentUploadCreateResponseJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

AttachmentUploadCreateResponse Codec<AttachmentUploadCreateResponse>::decode(const Json& json) {
    expectObject(json);
    AttachmentUploadCreateResponse value;
    value.uploadID = readRequired<UUID>(json, "upload_id");
    value.attachmentID = readRequired<AttachmentID>(json, "attachment_id");
    value.blobID = readRequired<AttachmentBlobID>(json, "blob_id");
    value.objectKey = readRequired<std::string>(json, "object_key");
    value.uploadURL = readRequired<std::string>(json, "upload_url");
    value.uploadURLExpiresAt = readRequired<Instant>(json, "upload_url_expires_at");
    value.requiredHeaders = readRequired<std::map<std::string, std::string>>(json, "required_headers");
    return value;
}

}  // namespace dovede::json

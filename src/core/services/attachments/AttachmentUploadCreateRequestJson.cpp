#include "core/services/attachments/AttachmentUploadCreateRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AttachmentUploadCreateRequest>::encode(const AttachmentUploadCreateRequest& value) {
    Json out = Json::object();
    write(out, "work_item_id", value.workItemID);
    write(out, "filename", value.filename);
    write(out, "content_type", value.contentType);
    write(out, "byte_size", value.byteSize);
    writeIfPresent(out, "attachment_id", value.attachmentID);
    writeIfPresent(out, "blob_id", value.blobID);
    return out;
}

}  // namespace dovede::json

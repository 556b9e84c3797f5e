#include "core/services/attachments/AttachmentDeleteResponseJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

AttachmentDeleteResponse Codec<AttachmentDeleteResponse>::decode(const Json& json) {
    expectObject(json);
    AttachmentDeleteResponse value;
    value.attachmentID = readRequired<AttachmentID>(json, "attachment_id");
    value.deletedAt = readRequired<Instant>(json, "deleted_at");
    return value;
}

}  // namespace dovede::json

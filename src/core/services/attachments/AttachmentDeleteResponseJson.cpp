/*
 * Reads a deletion reply from JSON by handing a table of key names to the shared field decoder.
 */
#include "core/services/attachments/AttachmentDeleteResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys follow the order of the struct's members tuple.
constexpr auto attachmentDeleteResponseFields = fieldsOf<AttachmentDeleteResponse>("attachment_id", "deleted_at");
}  // namespace

AttachmentDeleteResponse Codec<AttachmentDeleteResponse>::decode(const Json& json) {
    return decodeFields<AttachmentDeleteResponse>(json, attachmentDeleteResponseFields);
}

}  // namespace dovede::json

/*
 * Writes the project record as JSON, pairing four members with four snake_case names by position.
 */
#include "core/services/workspaceapi/records/SharedProjectUploadJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto sharedProjectUploadFields =
    fieldsOf<SharedProjectUpload>("client_project_id", "name", "created_at", "updated_at");
}  // namespace

Json Codec<SharedProjectUpload>::encode(const SharedProjectUpload& value) {
    return encodeFields(value, sharedProjectUploadFields);
}

}  // namespace dovede::json

#include "core/services/workspaceapi/records/SharedProjectUploadJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<SharedProjectUpload>::encode(const SharedProjectUpload& value) {
    Json out = Json::object();
    write(out, "client_project_id", value.clientProjectID);
    write(out, "name", value.name);
    writeIfPresent(out, "created_at", value.createdAt);
    writeIfPresent(out, "updated_at", value.updatedAt);
    return out;
}

}  // namespace dovede::json

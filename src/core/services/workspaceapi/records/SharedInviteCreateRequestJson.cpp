#include "core/services/workspaceapi/records/SharedInviteCreateRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<SharedInviteCreateRequest>::encode(const SharedInviteCreateRequest& value) {
    Json out = Json::object();
    write(out, "email", value.email);
    return out;
}

}  // namespace dovede::json

#include "core/services/workspaceapi/records/TransferOwnershipRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<TransferOwnershipRequest>::encode(const TransferOwnershipRequest& value) {
    Json out = Json::object();
    write(out, "new_owner_user_id", value.newOwnerUserID);
    write(out, "leave", value.leave);
    return out;
}

}  // namespace dovede::json

#include "core/services/workspaceapi/records/SharedTeamCreateRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<SharedTeamCreateRequest>::encode(const SharedTeamCreateRequest& value) {
    Json out = Json::object();
    write(out, "name", value.name);
    writeIfPresent(out, "client_creation_id", value.clientCreationID);
    return out;
}

}  // namespace dovede::json

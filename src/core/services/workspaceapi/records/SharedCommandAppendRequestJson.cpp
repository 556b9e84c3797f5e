#include "core/services/workspaceapi/records/SharedCommandAppendRequestJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"

namespace dovede::json {

Json Codec<SharedCommandAppendRequest>::encode(const SharedCommandAppendRequest& request) {
    Json out = Json::object();
    write(out, "base_sequence", request.baseSequence);
    write(out, "command", request.command);
    write(out, "producer_contract", request.producerContract);
    return out;
}

}  // namespace dovede::json

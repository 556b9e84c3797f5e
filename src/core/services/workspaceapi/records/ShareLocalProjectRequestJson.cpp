#include "core/services/workspaceapi/records/ShareLocalProjectRequestJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/services/workspaceapi/records/SharedEventUploadJson.hpp"
#include "core/services/workspaceapi/records/SharedProjectUploadJson.hpp"

namespace dovede::json {

Json Codec<ShareLocalProjectRequest>::encode(const ShareLocalProjectRequest& value) {
    Json out = Json::object();
    write(out, "workspace_name", value.workspaceName);
    write(out, "project", value.project);
    write(out, "events", value.events);
    writeIfPresent(out, "producer_contract", value.producerContract);
    write(out, "board_mode", value.boardMode);
    return out;
}

}  // namespace dovede::json

#include "core/services/workspaceapi/records/SharedCommandAppendResponseJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"

namespace dovede::json {

SharedCommandAppendResponse Codec<SharedCommandAppendResponse>::decode(const Json& json) {
    expectObject(json);
    SharedCommandAppendResponse value;
    value.events = readRequired<std::vector<SharedWorkspaceEventEnvelope>>(json, "events");
    value.latestSequence = readRequired<std::int64_t>(json, "latest_sequence");
    return value;
}

}  // namespace dovede::json

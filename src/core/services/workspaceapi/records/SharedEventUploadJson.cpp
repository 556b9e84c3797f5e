#include "core/services/workspaceapi/records/SharedEventUploadJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"

namespace dovede::json {

Json Codec<SharedEventUpload>::encode(const SharedEventUpload& value) {
    Json out = Json::object();
    write(out, "event_id", value.eventID);
    write(out, "command_id", value.commandID);
    write(out, "event_type", value.eventType);
    write(out, "occurred_at", value.occurredAt);
    write(out, "payload", value.payload);
    return out;
}

}  // namespace dovede::json

namespace dovede {

SharedEventUpload SharedEventUpload::of(const WorkspaceEvent& event) {
    return {event.id(), event.commandID(), std::string(event.eventType()), event.occurredAt(), event};
}

}  // namespace dovede

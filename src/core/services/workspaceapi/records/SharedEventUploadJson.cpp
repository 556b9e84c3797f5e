/*
 * Builds an event's upload record and writes it as JSON, with the whole event nested under
 * "payload".
 */
#include "core/services/workspaceapi/records/SharedEventUploadJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"

namespace dovede::json {

namespace {
constexpr auto sharedEventUploadFields =
    fieldsOf<SharedEventUpload>("event_id", "command_id", "event_type", "occurred_at", "payload");
}  // namespace

// The identifiers, type and time therefore appear beside the payload as well as being derived from
// it.
Json Codec<SharedEventUpload>::encode(const SharedEventUpload& value) {
    return encodeFields(value, sharedEventUploadFields);
}

}  // namespace dovede::json

namespace dovede {

SharedEventUpload SharedEventUpload::of(const WorkspaceEvent& event) {
    // The values fill the fields by position, so their order must follow the struct. The type is
    // copied into an owned string and the event itself is copied last.
    return {event.id(), event.commandID(), std::string(event.eventType()), event.occurredAt(), event};
}

}  // namespace dovede

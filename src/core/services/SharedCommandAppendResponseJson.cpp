/*
 * Reads the answer to an appended command: the root must be an object, and both the event
 * envelopes and the latest sequence number are required.
 */
#include "core/services/SharedCommandAppendResponseJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/SharedWorkspaceEventEnvelopeJson.hpp"

namespace dovede::json {

SharedCommandAppendResponse Codec<SharedCommandAppendResponse>::decode(const Json& json) {
    expectObject(json);
    SharedCommandAppendResponse value;
    value.events = readRequired<std::vector<SharedWorkspaceEventEnvelope>>(json, "events");
    value.latestSequence = readRequired<std::int64_t>(json, "latest_sequence");
    return value;
}

}  // namespace dovede::json

#include "core/storage/eventlog/WorkspaceEventLogEnvelopeJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"

// hand-written: the schema version is read before the events, so a log of another version fails on its version
namespace dovede::json {

Json Codec<WorkspaceEventLogEnvelope>::encode(const WorkspaceEventLogEnvelope& value) {
    Json out = Json::object();
    write(out, "events", value.events);
    write(out, "schemaVersion", value.schemaVersion);
    return out;
}

WorkspaceEventLogEnvelope Codec<WorkspaceEventLogEnvelope>::decode(const Json& json) {
    const Json& object = expectObject(json);
    WorkspaceEventLogEnvelope envelope;
    envelope.schemaVersion = readRequired<std::int64_t>(object, "schemaVersion");
    envelope.events = readRequired<std::vector<WorkspaceEvent>>(object, "events");
    return envelope;
}

}  // namespace dovede::json

#include "core/storage/eventlog/WorkspaceEventLogEnvelopeJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"

namespace dovede::json {

namespace {
// The version first, so a log of another version fails on its version.
constexpr auto workspaceEventLogEnvelopeFields = std::tuple{
    field("schemaVersion", &WorkspaceEventLogEnvelope::schemaVersion),
    field("events", &WorkspaceEventLogEnvelope::events),
};
}  // namespace

Json Codec<WorkspaceEventLogEnvelope>::encode(const WorkspaceEventLogEnvelope& value) {
    return encodeFields(value, workspaceEventLogEnvelopeFields);
}

WorkspaceEventLogEnvelope Codec<WorkspaceEventLogEnvelope>::decode(const Json& json) {
    return decodeFields<WorkspaceEventLogEnvelope>(json, workspaceEventLogEnvelopeFields);
}

}  // namespace dovede::json

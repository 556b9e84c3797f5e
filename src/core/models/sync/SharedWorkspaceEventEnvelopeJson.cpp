/*
 * Converts server event envelopes to and from JSON with snake_case keys. Encoding and decoding go
 * through the keys in the same order. Decoding is written once as a template, and the two public
 * overloads pass it either a parsed tree or a tape value, so both sources follow the same rules
 * about which keys are required.
 */
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"

// hand-written: the envelope is built through its checking constructor, not member by member
namespace dovede::json {

// An absent optional leaves no key, so an envelope written outside a batch carries none of the
// three batch keys. A key added here must also be read in `decodeEnvelope`, or its value is lost
// on the next read.
Json Codec<SharedWorkspaceEventEnvelope>::encode(const SharedWorkspaceEventEnvelope& value) {
    Json out = Json::object();
    writeIfPresent(out, "batch_id", value.batchID);
    writeIfPresent(out, "batch_ordinal", value.batchOrdinal);
    writeIfPresent(out, "batch_count", value.batchCount);
    writeIfPresent(out, "actor_agent_id", value.actorAgentID);
    write(out, "schema_version", value.schemaVersion);
    write(out, "server_sequence", value.serverSequence);
    write(out, "event_id", value.eventID);
    write(out, "command_id", value.commandID);
    write(out, "workspace_id", value.workspaceID);
    write(out, "project_id", value.projectID);
    writeIfPresent(out, "actor_user_id", value.actorUserID);
    write(out, "event_type", value.eventType);
    write(out, "occurred_at", value.occurredAt);
    write(out, "payload", value.payload);
    writeIfPresent(out, "producer_contract", value.producerContract);
    return out;
}

namespace {

// Read the same way from a parsed tree and from a large document's tape (the project event
// cache, the server's listings).
template <JsonValue V>
SharedWorkspaceEventEnvelope decodeEnvelope(const V& json) {
    expectObject(json);
    // Read in the order of the keys, so the first failure reported is the first key's.
    auto batchID = readOptional<std::string>(json, "batch_id");
    // The batch keys are read independently of each other. The last envelope of a batch of three
    // has ordinal 2 and count 3, but that relation is not tested here.
    auto batchOrdinal = readOptional<std::int64_t>(json, "batch_ordinal");
    auto batchCount = readOptional<std::int64_t>(json, "batch_count");
    auto actorAgentID = readOptional<UUID>(json, "actor_agent_id");
    auto schemaVersion = readRequired<std::int64_t>(json, "schema_version");
    auto serverSequence = readRequired<std::int64_t>(json, "server_sequence");
    auto eventID = readRequired<WorkspaceEventID>(json, "event_id");
    auto commandID = readRequired<WorkspaceCommandID>(json, "command_id");
    auto workspaceID = readRequired<UUID>(json, "workspace_id");
    auto projectID = readRequired<UUID>(json, "project_id");
    auto actorUserID = readOptional<UUID>(json, "actor_user_id");
    auto eventType = readRequired<std::string>(json, "event_type");
    auto occurredAt = readRequired<Instant>(json, "occurred_at");
    auto payload = readRequired<WorkspaceEvent>(json, "payload");
    auto producerContract = readOptional<std::string>(json, "producer_contract");
    // The values are read into locals first because C++ does not fix the order in which
    // constructor arguments are evaluated, which would make the first reported failure
    // unpredictable. The constructor takes the batch and agent values after the payload, unlike
    // the key order. Neighbours such as `workspaceID` and `projectID` share a type, so a swap
    // would compile unnoticed.
    return SharedWorkspaceEventEnvelope(schemaVersion, serverSequence, std::move(eventID), std::move(commandID),
                                        workspaceID, projectID, actorUserID, std::move(eventType), occurredAt,
                                        std::move(payload), std::move(batchID), batchOrdinal, batchCount, actorAgentID,
                                        std::move(producerContract));
}

}  // namespace

SharedWorkspaceEventEnvelope Codec<SharedWorkspaceEventEnvelope>::decode(const Json& json) { return decodeEnvelope(json); }

// The result owns its strings, since the template reads them as `std::string`.
SharedWorkspaceEventEnvelope Codec<SharedWorkspaceEventEnvelope>::decode(const TapeValue& json) {
    return decodeEnvelope(json);
}

}  // namespace dovede::json

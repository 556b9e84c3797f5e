/*
 * Converts payload values and whole envelopes to JSON and back. The envelope codec handles the
 * fixed keys itself and hands each payload entry to the value codec, which calls itself for
 * arrays. Both directions spell out the same keys, so a key changed in `encode` must change in
 * `decode` too. Decoding errors from the payload are wrapped on the way out, so that they tell
 * where the bad value sits.
 */
#include "core/models/worldmodel/WorldModelEnvelopeJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::json {

// hand-written: a scalar's form (four unlabelled kinds, tried in a fixed order).
Json Codec<WorldModelJSONValue>::encode(const WorldModelJSONValue& value) {
    return std::visit(Overloaded{
                          [](const std::string& text) { return Json(text); },
                          [](bool flag) { return Json(flag); },
                          [](const WorldModelJSONValue::Array& elements) {
                              // Starting from an explicit array means an empty list is written as
                              // [] and reads back as an array, not as null.
                              Json array = Json::array();
                              for (const auto& element : elements) array.push_back(encode(element));
                              return array;
                          },
                          [](const WorldModelJSONValue::Null&) { return Json(nullptr); },
                      },
                      value.value);
}

WorldModelJSONValue Codec<WorldModelJSONValue>::decode(const Json& json) {
    if (json.is_null()) return WorldModelJSONValue::null();
    if (json.is_boolean()) return WorldModelJSONValue::boolean(json.get<bool>());
    if (json.is_string()) return WorldModelJSONValue::string(json.get<std::string>());
    if (json.is_array()) {
        WorldModelJSONValue::Array elements;
        elements.reserve(json.size());
        for (const auto& element : json) elements.push_back(decode(element));
        return WorldModelJSONValue::array(std::move(elements));
    }
    // Numbers and objects end up here, at any depth: [true, 3] decodes its first element and then
    // fails on the 3.
    throwDataCorrupted("Unsupported Zaved Urezu JSON value.");
}

// The envelope keys, in the order the writer emits them.
Json Codec<WorldModelEnvelope>::encode(const WorldModelEnvelope& envelope) {
    Json object = Json::object();
    write(object, "tenant_id", envelope.tenantID);
    write(object, "source_app", envelope.sourceApp);
    write(object, "source_event_id", envelope.sourceEventID);
    write(object, "actor_source_user_id", envelope.actorSourceUserID);
    write(object, "actor_email", envelope.actorEmail);
    // The one optional member of the envelope; `decode` reads it with `readOptional`, while the
    // other keys are required.
    writeIfPresent(object, "actor_display_name", envelope.actorDisplayName);
    write(object, "subject_type", envelope.subjectType);
    write(object, "subject_id", envelope.subjectID);
    write(object, "event_type", envelope.eventType);
    write(object, "payload_schema_version", envelope.payloadSchemaVersion);
    write(object, "mapping_version", envelope.mappingVersion);
    write(object, "occurred_at", envelope.occurredAt);
    // Created as an object even when there are no facts, because `decode` refuses an envelope
    // whose "payload" is missing or is not an object.
    Json payload = Json::object();
    for (const auto& [key, value] : envelope.payload) payload[key] = Codec<WorldModelJSONValue>::encode(value);
    object["payload"] = std::move(payload);
    return object;
}

// hand-written: the payload is a map of the four-kind value, read member by member.
WorldModelEnvelope Codec<WorldModelEnvelope>::decode(const Json& json) {
    expectObject(json);
    WorldModelEnvelope envelope;
    envelope.tenantID = readRequired<std::string>(json, "tenant_id");
    envelope.sourceApp = readRequired<std::string>(json, "source_app");
    envelope.sourceEventID = readRequired<std::string>(json, "source_event_id");
    envelope.actorSourceUserID = readRequired<std::string>(json, "actor_source_user_id");
    envelope.actorEmail = readRequired<std::string>(json, "actor_email");
    envelope.actorDisplayName = readOptional<std::string>(json, "actor_display_name");
    envelope.subjectType = readRequired<std::string>(json, "subject_type");
    envelope.subjectID = readRequired<std::string>(json, "subject_id");
    envelope.eventType = readRequired<std::string>(json, "event_type");
    // Taken as read, like the source app and the mapping version: none is compared with the
    // constants of `WorldModelEnvelope`, so an envelope with another version still decodes.
    envelope.payloadSchemaVersion = readRequired<std::int64_t>(json, "payload_schema_version");
    envelope.mappingVersion = readRequired<std::string>(json, "mapping_version");
    envelope.occurredAt = readRequired<Instant>(json, "occurred_at");
    const auto payload = json.find("payload");
    // Thrown outside the `try` below, so a missing key is reported against the envelope and not as
    // an error within "payload".
    if (payload == json.end()) throwKeyNotFound("payload");
    try {
        expectObject(*payload);
        for (const auto& [key, value] : payload->items()) {
            try {
                envelope.payload.emplace(key, Codec<WorldModelJSONValue>::decode(value));
            } catch (DecodingError& error) {
                // The error gains its path from the inside out: a number under "count" is nested
                // under "count" here, then caught again below and nested under "payload".
                // Positions within an array are not added.
                throw nested(std::move(error), key);
            }
        }
    } catch (DecodingError& error) {
        throw nested(std::move(error), "payload");
    }
    return envelope;
}

}  // namespace dovede::json

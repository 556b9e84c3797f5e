#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"

namespace dovede::json {

Json Codec<SharedProjectEventCacheEnvelope>::encode(const SharedProjectEventCacheEnvelope& value) {
    Json out = Json::object();
    write(out, "schemaVersion", value.schemaVersion);
    write(out, "latestSequence", value.latestSequence);
    write(out, "events", value.events);
    return out;
}

namespace {

template <JsonValue V>
SharedProjectEventCacheEnvelope decodeCache(const V& json) {
    expectObject(json);
    return SharedProjectEventCacheEnvelope{
        readRequired<std::int64_t>(json, "schemaVersion"),
        readRequired<std::int64_t>(json, "latestSequence"),
        readRequired<std::vector<SharedWorkspaceEventEnvelope>>(json, "events"),
    };
}

}  // namespace

SharedProjectEventCacheEnvelope Codec<SharedProjectEventCacheEnvelope>::decode(const Json& json) {
    return decodeCache(json);
}

SharedProjectEventCacheEnvelope Codec<SharedProjectEventCacheEnvelope>::decode(const TapeValue& json) {
    return decodeCache(json);
}

}  // namespace dovede::json

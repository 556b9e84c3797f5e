/*
 * Maps the cache document to and from JSON through one shared field table, so writing and both
 * ways of reading agree on the keys.
 */
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"

namespace dovede::json {

namespace {
// The keys follow the order of the struct's `members`. The store's `closing` and the reader's
// layout constants spell them out by hand, so a renamed key must change there too.
constexpr auto sharedProjectEventCacheEnvelopeFields =
    fieldsOf<SharedProjectEventCacheEnvelope>("schemaVersion", "latestSequence", "events");
}  // namespace

Json Codec<SharedProjectEventCacheEnvelope>::encode(const SharedProjectEventCacheEnvelope& value) {
    return encodeFields(value, sharedProjectEventCacheEnvelopeFields);
}

SharedProjectEventCacheEnvelope Codec<SharedProjectEventCacheEnvelope>::decode(const Json& json) {
    return decodeFields<SharedProjectEventCacheEnvelope>(json, sharedProjectEventCacheEnvelopeFields);
}

SharedProjectEventCacheEnvelope Codec<SharedProjectEventCacheEnvelope>::decode(const TapeValue& json) {
    return decodeFields<SharedProjectEventCacheEnvelope>(json, sharedProjectEventCacheEnvelopeFields);
}

}  // namespace dovede::json

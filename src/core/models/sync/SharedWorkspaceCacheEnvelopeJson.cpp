/*
 * Converts the shared workspace cache to and from JSON, using one key table for both directions.
 */
#include "core/models/sync/SharedWorkspaceCacheEnvelopeJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/sharing/PendingSharedProjectCreationJson.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBindingJson.hpp"

namespace dovede::json {

namespace {
// The names follow the order of the envelope's `members`. A member added there needs its key here
// at the same position, or the two lists no longer match.
constexpr auto sharedWorkspaceCacheEnvelopeFields =
    fieldsOf<SharedWorkspaceCacheEnvelope>("schemaVersion", "bindings", "pendingProjectCreation");
}  // namespace

Json Codec<SharedWorkspaceCacheEnvelope>::encode(const SharedWorkspaceCacheEnvelope& value) {
    return encodeFields(value, sharedWorkspaceCacheEnvelopeFields);
}

SharedWorkspaceCacheEnvelope Codec<SharedWorkspaceCacheEnvelope>::decode(const Json& json) {
    return decodeFields<SharedWorkspaceCacheEnvelope>(json, sharedWorkspaceCacheEnvelopeFields);
}

}  // namespace dovede::json

#include "core/models/sync/SharedWorkspaceCacheEnvelopeJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/sharing/PendingSharedProjectCreationJson.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBindingJson.hpp"

namespace dovede::json {

Json Codec<SharedWorkspaceCacheEnvelope>::encode(const SharedWorkspaceCacheEnvelope& value) {
    Json out = Json::object();
    write(out, "schemaVersion", value.schemaVersion);
    write(out, "bindings", value.bindings);
    writeIfPresent(out, "pendingProjectCreation", value.pendingProjectCreation);
    return out;
}

SharedWorkspaceCacheEnvelope Codec<SharedWorkspaceCacheEnvelope>::decode(const Json& json) {
    expectObject(json);
    return SharedWorkspaceCacheEnvelope{
        readRequired<std::int64_t>(json, "schemaVersion"),
        readRequired<std::vector<SharedWorkspaceProjectBinding>>(json, "bindings"),
        readOptional<PendingSharedProjectCreation>(json, "pendingProjectCreation"),
    };
}

}  // namespace dovede::json

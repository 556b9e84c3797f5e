#include "core/storage/projects/WorkspaceProjectCatalogEnvelopeJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/projects/WorkspaceProjectCatalogJson.hpp"

namespace dovede::json {

Json Codec<WorkspaceProjectCatalogEnvelope>::encode(const WorkspaceProjectCatalogEnvelope& value) {
    Json out = Json::object();
    write(out, "schemaVersion", value.schemaVersion);
    write(out, "catalog", value.catalog);
    return out;
}

WorkspaceProjectCatalogEnvelope Codec<WorkspaceProjectCatalogEnvelope>::decode(const Json& json) {
    expectObject(json);
    return WorkspaceProjectCatalogEnvelope{
        readRequired<std::int64_t>(json, "schemaVersion"),
        readRequired<WorkspaceProjectCatalog>(json, "catalog"),
    };
}

}  // namespace dovede::json

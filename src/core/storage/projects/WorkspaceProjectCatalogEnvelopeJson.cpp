/*
 * Turns the catalog envelope into JSON and back, with one field table driving both directions so
 * that they agree on the names.
 */
#include "core/storage/projects/WorkspaceProjectCatalogEnvelopeJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/projects/WorkspaceProjectCatalogJson.hpp"

namespace dovede::json {

namespace {
// The names follow the order of the envelope's members tuple, version first.
constexpr auto workspaceProjectCatalogEnvelopeFields =
    fieldsOf<WorkspaceProjectCatalogEnvelope>("schemaVersion", "catalog");
}  // namespace

Json Codec<WorkspaceProjectCatalogEnvelope>::encode(const WorkspaceProjectCatalogEnvelope& value) {
    return encodeFields(value, workspaceProjectCatalogEnvelopeFields);
}

WorkspaceProjectCatalogEnvelope Codec<WorkspaceProjectCatalogEnvelope>::decode(const Json& json) {
    return decodeFields<WorkspaceProjectCatalogEnvelope>(json, workspaceProjectCatalogEnvelopeFields);
}

}  // namespace dovede::json

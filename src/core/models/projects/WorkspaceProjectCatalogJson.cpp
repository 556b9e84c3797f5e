/*
 * Converts a project catalog to JSON and back, with one field table serving both directions so
 * that they use the same keys.
 */
#include "core/models/projects/WorkspaceProjectCatalogJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/projects/WorkspaceProjectJson.hpp"

namespace dovede::json {

namespace {
// The names stand in the same order as `WorkspaceProjectCatalog::members`; keep the two in step.
constexpr auto workspaceProjectCatalogFields = fieldsOf<WorkspaceProjectCatalog>("projects", "activeProjectID");
}  // namespace

Json Codec<WorkspaceProjectCatalog>::encode(const WorkspaceProjectCatalog& value) {
    return encodeFields(value, workspaceProjectCatalogFields);
}

WorkspaceProjectCatalog Codec<WorkspaceProjectCatalog>::decode(const Json& json) {
    return decodeFields<WorkspaceProjectCatalog>(json, workspaceProjectCatalogFields);
}

}  // namespace dovede::json

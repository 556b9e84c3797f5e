#include "core/models/projects/WorkspaceProjectCatalogJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/projects/WorkspaceProjectJson.hpp"

namespace dovede::json {

Json Codec<WorkspaceProjectCatalog>::encode(const WorkspaceProjectCatalog& value) {
    Json out = Json::object();
    write(out, "projects", value.projects);
    write(out, "activeProjectID", value.activeProjectID);
    return out;
}

WorkspaceProjectCatalog Codec<WorkspaceProjectCatalog>::decode(const Json& json) {
    expectObject(json);
    return WorkspaceProjectCatalog{
        readRequired<std::vector<WorkspaceProject>>(json, "projects"),
        readRequired<ProjectID>(json, "activeProjectID"),
    };
}

}  // namespace dovede::json

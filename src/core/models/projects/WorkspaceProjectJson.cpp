/*
 * Converts one local project to JSON and back through a single table that pairs each key with its
 * member.
 */
#include "core/models/projects/WorkspaceProjectJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/json/SetCoding.hpp"

namespace dovede::json {

namespace {
// WorkspaceProject has no `members` tuple, so each row names its member outright. A new member
// needs a row here as well, or it takes no part in the JSON.
constexpr auto workspaceProjectFields = std::tuple{
    field("id", &WorkspaceProject::id),
    field("name", &WorkspaceProject::name),
    field("createdAt", &WorkspaceProject::createdAt),
    field("updatedAt", &WorkspaceProject::updatedAt),
    field("lastOpenedAt", &WorkspaceProject::lastOpenedAt),
    field("deletedAt", &WorkspaceProject::deletedAt),
    field("introductionVersion", &WorkspaceProject::introductionVersion),
    field("trackedContextItemIDs", &WorkspaceProject::trackedContextItemIDs),
};
}  // namespace

Json Codec<WorkspaceProject>::encode(const WorkspaceProject& value) { return encodeFields(value, workspaceProjectFields); }

WorkspaceProject Codec<WorkspaceProject>::decode(const Json& json) { return decodeFields<WorkspaceProject>(json, workspaceProjectFields); }

}  // namespace dovede::json

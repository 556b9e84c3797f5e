/*
 * Converts a server workspace, with its members, invitations, projects and owning team, to JSON
 * and back. Members and invitations go through field tables shared by both directions; the other
 * records name their keys once in encode and again in decode, so a renamed key must change in
 * both. Decoding a workspace reaches the nested codecs through the types it asks for, and the
 * choice of required, fallback or optional read sets how strict each key is.
 */
#include "core/models/sharing/SharedWorkspaceJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/sharing/SharedInviteFields.hpp"
#include "core/models/sharing/SharedWorkspaceInviteJson.hpp"
#include "core/models/sharing/SharedWorkspaceMemberJson.hpp"
#include "core/models/sharing/SharedWorkspaceOwnerTeamJson.hpp"
#include "core/models/sharing/SharedWorkspaceProjectJson.hpp"

namespace dovede::json {

namespace {
// Keys stand in the order of the record's members. Swapping two keys whose members share a type
// would still round-trip here, yet misread what the server sends.
constexpr auto sharedWorkspaceMemberFields = fieldsOf<SharedWorkspaceMember>(
    "id",
    "user_id",
    "email",
    "display_name",
    "role",
    "person_id",
    "joined_at");
}  // namespace

Json Codec<SharedWorkspaceMember>::encode(const SharedWorkspaceMember& value) { return encodeFields(value, sharedWorkspaceMemberFields); }

SharedWorkspaceMember Codec<SharedWorkspaceMember>::decode(const Json& json) { return decodeFields<SharedWorkspaceMember>(json, sharedWorkspaceMemberFields); }

// The joined table writes the head's id and "workspace_id" beside the invitation's own fields, in
// one flat object.
Json Codec<SharedWorkspaceInvite>::encode(const SharedWorkspaceInvite& value) { return encodeFields(value, sharedInviteFields<WorkspaceInviteHead>); }

SharedWorkspaceInvite Codec<SharedWorkspaceInvite>::decode(const Json& json) { return decodeSharedInvite<WorkspaceInviteHead>(json); }

Json Codec<SharedWorkspaceProject>::encode(const SharedWorkspaceProject& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "workspace_id", value.workspaceID);
    write(out, "client_project_id", value.clientProjectID);
    write(out, "name", value.name);
    write(out, "board_mode", value.boardMode);
    write(out, "event_contract_version", value.eventContractVersion);
    write(out, "created_at", value.createdAt);
    write(out, "updated_at", value.updatedAt);
    write(out, "latest_sequence", value.latestSequence);
    return out;
}

SharedWorkspaceProject Codec<SharedWorkspaceProject>::decode(const Json& json) {
    expectObject(json);
    auto id = readRequired<UUID>(json, "id");
    auto workspaceID = readRequired<UUID>(json, "workspace_id");
    auto clientProjectID = readRequired<ProjectID>(json, "client_project_id");
    auto name = readRequired<std::string>(json, "name");
    // A project sent without a board mode is taken as personal.
    auto boardMode = readOr<ProjectBoardMode>(json, "board_mode", ProjectBoardMode::personal);
    // A missing version is handed on as absent, leaving the constructor to settle what that means.
    auto version = readOptional<std::int64_t>(json, "event_contract_version");
    auto createdAt = readRequired<Instant>(json, "created_at");
    auto updatedAt = readRequired<Instant>(json, "updated_at");
    auto latestSequence = readRequired<std::int64_t>(json, "latest_sequence");
    // The constructor's order differs from the reading order: board mode and version come last.
    // Neighbours such as id and workspaceID, or createdAt and updatedAt, share a type, so the
    // compiler would not notice a swap.
    return SharedWorkspaceProject(id, workspaceID, std::move(clientProjectID), std::move(name), createdAt, updatedAt,
                                  latestSequence, boardMode, version);
}

Json Codec<SharedWorkspaceOwnerTeam>::encode(const SharedWorkspaceOwnerTeam& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "name", value.name);
    write(out, "project_creation_policy", value.projectCreationPolicy);
    write(out, "role", value.role);
    return out;
}

SharedWorkspaceOwnerTeam Codec<SharedWorkspaceOwnerTeam>::decode(const Json& json) {
    expectObject(json);
    // Values fill the fields by position. A missing creation policy becomes owners and a missing
    // role becomes member, while a missing id or name fails the decode.
    return SharedWorkspaceOwnerTeam{
        readRequired<UUID>(json, "id"),
        readRequired<std::string>(json, "name"),
        readOr<TeamCreationPolicy>(json, "project_creation_policy", TeamCreationPolicy::owners),
        readOr<SharedWorkspaceRole>(json, "role", SharedWorkspaceRole::member),
    };
}

Json Codec<SharedWorkspace>::encode(const SharedWorkspace& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "name", value.name);
    write(out, "owner_user_id", value.ownerUserID);
    write(out, "role", value.role);
    write(out, "created_at", value.createdAt);
    write(out, "updated_at", value.updatedAt);
    write(out, "members", value.members);
    write(out, "invites", value.invites);
    write(out, "projects", value.projects);
    // These four keys are written only when set, and decode reads a missing key back as absent.
    writeIfPresent(out, "deleted_at", value.deletedAt);
    writeIfPresent(out, "deleted_by_user_id", value.deletedByUserID);
    writeIfPresent(out, "team", value.ownerTeam);
    writeIfPresent(out, "owner_team_id", value.ownerTeamID);
    return out;
}

SharedWorkspace Codec<SharedWorkspace>::decode(const Json& json) {
    expectObject(json);
    SharedWorkspace workspace;
    workspace.id = readRequired<UUID>(json, "id");
    workspace.name = readRequired<std::string>(json, "name");
    workspace.ownerUserID = readRequired<UUID>(json, "owner_user_id");
    // Unlike the role inside "team", this one has no fallback.
    workspace.role = readRequired<SharedWorkspaceRole>(json, "role");
    workspace.createdAt = readRequired<Instant>(json, "created_at");
    workspace.updatedAt = readRequired<Instant>(json, "updated_at");
    // The three lists are required too: a workspace without invitations must carry an empty array,
    // not lack the key.
    workspace.members = readRequired<std::vector<SharedWorkspaceMember>>(json, "members");
    workspace.invites = readRequired<std::vector<SharedWorkspaceInvite>>(json, "invites");
    workspace.projects = readRequired<std::vector<SharedWorkspaceProject>>(json, "projects");
    workspace.deletedAt = readOptional<Instant>(json, "deleted_at");
    workspace.deletedByUserID = readOptional<UUID>(json, "deleted_by_user_id");
    // The team and its id are read independently and not compared. With only "owner_team_id"
    // present, ownerTeam stays absent and ownership() answers OpaqueTeam; with both, the described
    // team wins.
    workspace.ownerTeam = readOptional<SharedWorkspaceOwnerTeam>(json, "team");
    workspace.ownerTeamID = readOptional<UUID>(json, "owner_team_id");
    return workspace;
}

}  // namespace dovede::json

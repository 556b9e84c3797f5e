#include "core/models/SharedTeamJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/CompanyLinkStateJson.hpp"
#include "core/models/SharedTeamCompanyLinkJson.hpp"
#include "core/models/SharedTeamInviteJson.hpp"
#include "core/models/SharedTeamMemberJson.hpp"

namespace dovede::json {

Json Codec<SharedTeamMember>::encode(const SharedTeamMember& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "user_id", value.userID);
    write(out, "email", value.email);
    writeIfPresent(out, "display_name", value.displayName);
    write(out, "role", value.role);
    write(out, "joined_at", value.joinedAt);
    return out;
}

SharedTeamMember Codec<SharedTeamMember>::decode(const Json& json) {
    expectObject(json);
    return SharedTeamMember{
        readRequired<UUID>(json, "id"),
        readRequired<UUID>(json, "user_id"),
        readRequired<std::string>(json, "email"),
        readOptional<std::string>(json, "display_name"),
        readRequired<SharedWorkspaceRole>(json, "role"),
        readRequired<Instant>(json, "joined_at"),
    };
}

Json Codec<SharedTeamInvite>::encode(const SharedTeamInvite& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "team_id", value.teamID);
    write(out, "invited_email", value.invitedEmail);
    write(out, "inviter_user_id", value.inviterUserID);
    write(out, "status", value.status);
    write(out, "expires_at", value.expiresAt);
    write(out, "created_at", value.createdAt);
    return out;
}

SharedTeamInvite Codec<SharedTeamInvite>::decode(const Json& json) {
    expectObject(json);
    return SharedTeamInvite{
        readRequired<UUID>(json, "id"),
        readRequired<UUID>(json, "team_id"),
        readRequired<std::string>(json, "invited_email"),
        readRequired<UUID>(json, "inviter_user_id"),
        readRequired<std::string>(json, "status"),
        readRequired<Instant>(json, "expires_at"),
        readRequired<Instant>(json, "created_at"),
    };
}

Json Codec<SharedTeamCompanyLink>::encode(const SharedTeamCompanyLink& value) {
    Json out = Json::object();
    write(out, "company_id", value.companyID);
    writeIfPresent(out, "company_name", value.companyName);
    write(out, "linked_at", value.linkedAt);
    return out;
}

SharedTeamCompanyLink Codec<SharedTeamCompanyLink>::decode(const Json& json) {
    expectObject(json);
    return SharedTeamCompanyLink{
        readRequired<UUID>(json, "company_id"),
        readOptional<std::string>(json, "company_name"),
        readRequired<Instant>(json, "linked_at"),
    };
}

Json Codec<CompanyLinkState>::encode(const CompanyLinkState& value) {
    if (auto link = value.link()) return Codec<SharedTeamCompanyLink>::encode(*link);
    return nullptr;
}

CompanyLinkState Codec<CompanyLinkState>::decode(const Json& json) {
    if (json.is_null()) return CompanyLinkState::unlinked();
    try {
        return CompanyLinkState::linked(Codec<SharedTeamCompanyLink>::decode(json));
    } catch (const DecodingError&) {
        return CompanyLinkState::unreadable();
    }
}

Json Codec<SharedTeam>::encode(const SharedTeam& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "name", value.name);
    write(out, "project_creation_policy", value.projectCreationPolicy);
    write(out, "role", value.role);
    write(out, "created_at", value.createdAt);
    write(out, "updated_at", value.updatedAt);
    writeIfPresent(out, "deleted_at", value.deletedAt);
    write(out, "members", value.members);
    write(out, "invites", value.invites);
    write(out, "workspace_ids", value.workspaceIDs);
    write(out, "company_link", value.companyLink);
    return out;
}

SharedTeam Codec<SharedTeam>::decode(const Json& json) {
    expectObject(json);
    SharedTeam team;
    team.id = readRequired<UUID>(json, "id");
    team.name = readRequired<std::string>(json, "name");
    team.projectCreationPolicy = readOr<TeamCreationPolicy>(json, "project_creation_policy", TeamCreationPolicy::owners);
    team.role = readRequired<SharedWorkspaceRole>(json, "role");
    team.createdAt = readRequired<Instant>(json, "created_at");
    team.updatedAt = readRequired<Instant>(json, "updated_at");
    team.deletedAt = readOptional<Instant>(json, "deleted_at");
    team.members = readOr<std::vector<SharedTeamMember>>(json, "members", {});
    team.invites = readOr<std::vector<SharedTeamInvite>>(json, "invites", {});
    team.workspaceIDs = readOr<std::vector<UUID>>(json, "workspace_ids", {});
    auto link = json.find("company_link");
    team.companyLink = link == json.end() ? CompanyLinkState::unlinked() : Codec<CompanyLinkState>::decode(*link);
    return team;
}

}  // namespace dovede::json

/*
 * Converts teams and the records nested in them to and from snake-case JSON. Members and invites
 * go through field tables, while the team and its company link are written and read key by key.
 * The team codec relies on the other codecs here for its nested values. The company link passes
 * through CompanyLinkState, so that a link that cannot be decoded does not make the whole team
 * fail.
 */
#include "core/models/teams/SharedTeamJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/sharing/SharedInviteFields.hpp"
#include "core/models/teams/CompanyLinkStateJson.hpp"
#include "core/models/teams/SharedTeamCompanyLinkJson.hpp"
#include "core/models/teams/SharedTeamInviteJson.hpp"
#include "core/models/teams/SharedTeamMemberJson.hpp"

namespace dovede::json {

namespace {
// Keys pair by position with SharedTeamMember::members, so a change to one list needs the same
// change, at the same place, in the other.
constexpr auto sharedTeamMemberFields = fieldsOf<SharedTeamMember>(
    "id",
    "user_id",
    "email",
    "display_name",
    "role",
    "joined_at");
}  // namespace

Json Codec<SharedTeamMember>::encode(const SharedTeamMember& value) { return encodeFields(value, sharedTeamMemberFields); }

SharedTeamMember Codec<SharedTeamMember>::decode(const Json& json) { return decodeFields<SharedTeamMember>(json, sharedTeamMemberFields); }

Json Codec<SharedTeamInvite>::encode(const SharedTeamInvite& value) { return encodeFields(value, sharedInviteFields<TeamInviteHead>); }

SharedTeamInvite Codec<SharedTeamInvite>::decode(const Json& json) { return decodeSharedInvite<TeamInviteHead>(json); }

Json Codec<SharedTeamCompanyLink>::encode(const SharedTeamCompanyLink& value) {
    Json out = Json::object();
    write(out, "company_id", value.companyID);
    writeIfPresent(out, "company_name", value.companyName);
    write(out, "linked_at", value.linkedAt);
    return out;
}

SharedTeamCompanyLink Codec<SharedTeamCompanyLink>::decode(const Json& json) {
    expectObject(json);
    // The braces fill the struct by position, so these reads must keep the declaration order:
    // companyID, companyName, linkedAt.
    return SharedTeamCompanyLink{
        readRequired<UUID>(json, "company_id"),
        readOptional<std::string>(json, "company_name"),
        readRequired<Instant>(json, "linked_at"),
    };
}

// A state that yields no link is written as null, and null reads back as unlinked.
Json Codec<CompanyLinkState>::encode(const CompanyLinkState& value) {
    if (auto link = value.link()) return Codec<SharedTeamCompanyLink>::encode(*link);
    return nullptr;
}

CompanyLinkState Codec<CompanyLinkState>::decode(const Json& json) {
    if (json.is_null()) return CompanyLinkState::unlinked();
    // Only a DecodingError becomes the unreadable state; other exceptions pass through. An object
    // without "linked_at", for example, ends as unreadable and not as unlinked, so callers can
    // tell a damaged link from none.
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
    // A record without this key gets the owners policy.
    team.projectCreationPolicy = readOr<TeamCreationPolicy>(json, "project_creation_policy", TeamCreationPolicy::owners);
    team.role = readRequired<SharedWorkspaceRole>(json, "role");
    team.createdAt = readRequired<Instant>(json, "created_at");
    team.updatedAt = readRequired<Instant>(json, "updated_at");
    team.deletedAt = readOptional<Instant>(json, "deleted_at");
    team.members = readOr<std::vector<SharedTeamMember>>(json, "members", {});
    team.invites = readOr<std::vector<SharedTeamInvite>>(json, "invites", {});
    team.workspaceIDs = readOr<std::vector<UUID>>(json, "workspace_ids", {});
    auto link = json.find("company_link");
    // A missing key and an explicit null both mean unlinked.
    team.companyLink = link == json.end() ? CompanyLinkState::unlinked() : Codec<CompanyLinkState>::decode(*link);
    return team;
}

}  // namespace dovede::json

/*
 * Checks how shared workspaces and the records inside them are read from JSON and written back,
 * and which answers are derived from them. Small builders supply one valid object of each kind,
 * nested into a whole workspace; the tests change one thing at a time and look at whether decoding
 * succeeds, which defaults are filled in and which keys are written. The later tests turn to
 * ownership, the right to create projects and the billing owner, and end with the two kinds of
 * invitation.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/models/sharing/SharedWorkspaceInviteJson.hpp"
#include "core/models/sharing/SharedWorkspaceJson.hpp"
#include "core/models/sharing/SharedWorkspaceMemberJson.hpp"
#include "core/models/sharing/SharedWorkspaceOwnerTeamJson.hpp"
#include "core/models/sharing/SharedWorkspaceProjectJson.hpp"
#include "core/models/teams/SharedTeamInviteJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace shared_workspace_records_tests {

using testing::parseJson;

// The identifiers contain letters in upper case, the form in which the encoder writes them. Lower
// case here would break the comparisons of written JSON with these texts.
const char* const W = "AAAAAAAA-0000-4000-8000-000000000001";
const char* const P = "BBBBBBBB-0000-4000-8000-000000000002";
const char* const U = "CCCCCCCC-0000-4000-8000-000000000003";
const char* const T = "DDDDDDDD-0000-4000-8000-000000000004";
const char* const D = "2026-05-22T12:00:00Z";

nlohmann::json memberJSON() {
    return {{"id", U}, {"user_id", U}, {"email", "ana@example.com"}, {"display_name", "Ana"},
            {"role", "owner"}, {"person_id", "person.ana"}, {"joined_at", D}};
}

// The status is not a word from a fixed list, so a decoder that checked it against one would fail
// the tests built on this object.
nlohmann::json inviteJSON() {
    return {{"id", T}, {"workspace_id", W}, {"invited_email", "bo@example.com"}, {"inviter_user_id", U},
            {"status", "Accepted-ish"}, {"expires_at", D}, {"created_at", D}};
}

// Leaves out the board mode and the event contract version, so that reading it exercises their
// defaults.
nlohmann::json projectJSON() {
    return {{"id", P}, {"workspace_id", W}, {"client_project_id", "project.local"}, {"name", "Launch"},
            {"created_at", D}, {"updated_at", D}, {"latest_sequence", 7}};
}

// The braces around a single record make an array of one element, as the list fields need. The
// optional deletion and team keys are absent, which describes a live personal workspace.
nlohmann::json workspaceJSON() {
    return {{"id", W},          {"name", "Ops"},       {"owner_user_id", U},
            {"role", "member"}, {"created_at", D},     {"updated_at", D},
            {"members", {memberJSON()}}, {"invites", {inviteJSON()}}, {"projects", {projectJSON()}}};
}

TEST(SharedWorkspaceRecords, AWholeWorkspaceRoundTripsWithEveryKeyWritten) {
    auto json = workspaceJSON();
    json["deleted_at"] = D;
    json["deleted_by_user_id"] = U;
    json["team"] = {{"id", T}, {"name", "Core"}, {"project_creation_policy", "everyone"}, {"role", "owner"}};
    json["owner_team_id"] = T;
    auto decoded = json::decode<SharedWorkspace>(json);
    // Prints the decoder's message on failure and stops before the value is used.
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(decoded->members.at(0).personID, PersonID("person.ana"));
    EXPECT_EQ(decoded->invites.at(0).status, "Accepted-ish");  // any status text is held as sent
    ASSERT_TRUE(decoded->ownerTeam);
    // The viewer is an owner of the team and the policy admits everyone, so either would be enough
    // here; the two are separated in the test of the owner team.
    EXPECT_TRUE(decoded->ownerTeam->viewerMayCreateProjects());
    EXPECT_EQ(testing::roundTrip(*decoded), *decoded);

    // The defaulted board mode and contract version are written back.
    auto written = json::encode(*decoded);
    EXPECT_EQ(written["projects"][0]["board_mode"], "personal");
    EXPECT_EQ(written["projects"][0]["event_contract_version"], 2);
    EXPECT_EQ(written["team"]["project_creation_policy"], "everyone");
    EXPECT_EQ(written["id"], W);  // UUIDs in upper case

    auto live = *json::decode<SharedWorkspace>(workspaceJSON());
    auto liveWritten = json::encode(live);
    // Absent optionals are left out of the written object altogether. Writing them as null would
    // make the key present and fail this check.
    for (const char* key : {"deleted_at", "deleted_by_user_id", "team", "owner_team_id"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(liveWritten.contains(key));
    }
    auto member = live.members.at(0);
    member.displayName.reset();
    EXPECT_FALSE(json::encode(member).contains("display_name"));
}

TEST(SharedWorkspaceRecords, RequiredListsAndVocabulariesFailTheWorkspace) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        bool reads;
    };
    // A missing list fails, while an empty one is valid. The role and the board mode are matched
    // by exact case, and one bad nested record fails the whole workspace instead of being dropped.
    // For the optional fields null reads the same as absent.
    const std::vector<Case> cases = {
        {"members missing", [](auto& j) { j.erase("members"); }, false},
        {"members empty", [](auto& j) { j["members"] = nlohmann::json::array(); }, true},
        {"invites missing", [](auto& j) { j.erase("invites"); }, false},
        {"projects missing", [](auto& j) { j.erase("projects"); }, false},
        {"unknown role", [](auto& j) { j["role"] = "admin"; }, false},
        {"member role unknown", [](auto& j) { j["members"][0]["role"] = "Owner"; }, false},
        {"member without person", [](auto& j) { j["members"][0].erase("person_id"); }, false},
        {"project board mode unknown", [](auto& j) { j["projects"][0]["board_mode"] = "Collective"; }, false},
        {"invite without expiry", [](auto& j) { j["invites"][0].erase("expires_at"); }, false},
        {"null optional fields", [](auto& j) { j["deleted_at"] = nullptr; j["team"] = nullptr; }, true},
        {"unknown keys are ignored", [](auto& j) { j["color"] = "blue"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new object, so changes do not add up from one row to the next.
        auto json = workspaceJSON();
        c.change(json);
        EXPECT_EQ(json::decode<SharedWorkspace>(json).has_value(), c.reads);
    }
}

TEST(SharedWorkspaceRecords, ProjectBoardModeAndContractVersionDefaults) {
    struct Case {
        std::optional<const char*> mode;
        std::optional<int> version;
        ProjectBoardMode expectedMode;
        std::int64_t expectedVersion;
    };
    // The default version depends on the mode: 2 for personal and 3 for collective. A version that
    // is given is kept even when it differs from that default, as with collective and 2, or
    // personal and 9.
    const Case cases[] = {
        {std::nullopt, std::nullopt, ProjectBoardMode::personal, 2},
        {"collective", std::nullopt, ProjectBoardMode::collective, 3},
        {"collective", 2, ProjectBoardMode::collective, 2},
        {"personal", 9, ProjectBoardMode::personal, 9},
    };
    for (const auto& c : cases) {
        auto json = projectJSON();
        // An empty cell leaves the key out, so the rows test absence and not null.
        if (c.mode) json["board_mode"] = *c.mode;
        if (c.version) json["event_contract_version"] = *c.version;
        SCOPED_TRACE(json.dump());
        auto decoded = json::decode<SharedWorkspaceProject>(json);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->boardMode, c.expectedMode);
        EXPECT_EQ(decoded->eventContractVersion, c.expectedVersion);
    }
}

TEST(SharedWorkspaceRecords, OwnerTeamPolicyIsReadLenientlyAndDecidesWhoMayCreate) {
    struct Case {
        nlohmann::json extra;
        TeamCreationPolicy policy;
        SharedWorkspaceRole role;
        bool mayCreate;
    };
    // A policy that is absent, null or not an exact known word falls back to the stricter one,
    // owners only, and a missing role reads as member. A member may create projects only under the
    // everyone policy, while an owner may do so under the owners policy too.
    const Case cases[] = {
        {nlohmann::json::object(), TeamCreationPolicy::owners, SharedWorkspaceRole::member, false},
        {{{"project_creation_policy", "everyone"}}, TeamCreationPolicy::everyone, SharedWorkspaceRole::member, true},
        {{{"project_creation_policy", "Everyone"}}, TeamCreationPolicy::owners, SharedWorkspaceRole::member, false},
        {{{"project_creation_policy", "admins"}}, TeamCreationPolicy::owners, SharedWorkspaceRole::member, false},
        {{{"project_creation_policy", nullptr}, {"role", nullptr}}, TeamCreationPolicy::owners,
         SharedWorkspaceRole::member, false},
        {{{"role", "owner"}}, TeamCreationPolicy::owners, SharedWorkspaceRole::owner, true},
    };
    for (const auto& c : cases) {
        nlohmann::json json = {{"id", T}, {"name", "Core"}};
        json.update(c.extra);
        SCOPED_TRACE(json.dump());
        auto team = json::decode<SharedWorkspaceOwnerTeam>(json);
        ASSERT_TRUE(team) << team.error().message();
        EXPECT_EQ(team->projectCreationPolicy, c.policy);
        EXPECT_EQ(team->role, c.role);
        EXPECT_EQ(team->viewerMayCreateProjects(), c.mayCreate);
    }
    // Leniency covers unknown words, not wrong types: a number as the policy fails the record. The
    // role gets no such leniency, and an unknown one fails in the next check.
    EXPECT_FALSE(json::decode<SharedWorkspaceOwnerTeam>(parseJson(
        std::string(R"({"id":")") + T + R"(","name":"C","project_creation_policy":1})")));
    EXPECT_FALSE(json::decode<SharedWorkspaceOwnerTeam>(parseJson(
        std::string(R"({"id":")") + T + R"(","name":"C","role":"admin"})")));
}

TEST(SharedWorkspaceRecords, OwnershipAndBillingOwner) {
    const SharedWorkspaceOwnerTeam team{*UUID::parse(T), "Core"};
    // Differs from the team's own id, so the last row can show which of the two sources is used.
    const UUID other = *UUID::parse(P);
    struct Case {
        const char* name;
        std::optional<SharedWorkspaceOwnerTeam> ownerTeam;
        std::optional<UUID> ownerTeamID;
        WorkspaceOwnership ownership;
        WorkspaceBillingOwner billing;
    };
    // A team id without a description still makes the workspace team-owned, but the team cannot be
    // shown or billed, so the billing owner stays personal. With both present the result carries
    // the id from the description and ignores the separate one.
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, {WorkspaceOwnership::Personal{}}, WorkspaceBillingOwner::personal()},
        {"only the team id", std::nullopt, other, {WorkspaceOwnership::OpaqueTeam{other}},
         WorkspaceBillingOwner::personal()},
        {"a described team wins over the id", team, other, {WorkspaceOwnership::Team{team}},
         WorkspaceBillingOwner::team(team.id, "Core")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedWorkspace workspace;
        workspace.ownerTeam = c.ownerTeam;
        workspace.ownerTeamID = c.ownerTeamID;
        EXPECT_EQ(workspace.ownership(), c.ownership);
        EXPECT_EQ(workspace.ownership().isTeamOwned(), c.ownerTeam || c.ownerTeamID);
        // The pointer is null for an opaque team as well as for a personal workspace, so callers
        // must check it even when the workspace is owned by a team.
        EXPECT_EQ(workspace.ownership().visibleTeam() != nullptr, c.ownerTeam.has_value());
        EXPECT_EQ(workspace.billingOwner(), c.billing);
    }

    const auto personal = WorkspaceBillingOwner::personal();
    EXPECT_EQ(personal.id(), "personal");
    EXPECT_EQ(personal.displayName(), "Just me");
    EXPECT_FALSE(personal.isTeam());
    EXPECT_EQ(personal.teamID(), std::nullopt);
    // Parsed from lower case, while the id below is expected in upper case: the text comes from
    // the parsed value and not from the input.
    const auto core = WorkspaceBillingOwner::team(*UUID::parse("dddddddd-0000-4000-8000-000000000004"), "Core");
    EXPECT_EQ(core.id(), T);
    EXPECT_EQ(core.displayName(), "Core");
    EXPECT_EQ(core.teamID(), UUID::parse(T));
    // Equal only with the same id and name; the hash follows.
    EXPECT_NE(core, WorkspaceBillingOwner::team(core.teamID().value(), "Renamed"));
    EXPECT_NE(std::hash<WorkspaceBillingOwner>{}(core), std::hash<WorkspaceBillingOwner>{}(personal));
    EXPECT_EQ(std::hash<WorkspaceBillingOwner>{}(core),
              std::hash<WorkspaceBillingOwner>{}(WorkspaceBillingOwner::team(core.teamID().value(), "Core")));
    EXPECT_EQ(SharedWorkspaceInvite::pendingStatus, "pending");
}

// Both kinds of invitation share one record and one field table; each keeps its own key for
// what it invites to, and writes back exactly the object it read.
TEST(SharedInvites, EachKindReadsAndWritesItsOwnTargetKey) {
    const nlohmann::json workspaceInvite = inviteJSON();
    nlohmann::json teamInvite = inviteJSON();
    teamInvite.erase("workspace_id");
    // Reuses the same identifier, so the two objects differ only in the name of the key, and the
    // failures at the end cannot come from the value.
    teamInvite["team_id"] = W;

    const auto toWorkspace = json::decode<SharedWorkspaceInvite>(workspaceInvite);
    ASSERT_TRUE(toWorkspace.has_value());
    EXPECT_EQ(toWorkspace->workspaceID, *UUID::parse(W));
    EXPECT_EQ(toWorkspace->status, "Accepted-ish");
    // Comparing whole objects also catches an added key, a changed date format or an altered
    // status.
    EXPECT_EQ(json::encode(*toWorkspace), workspaceInvite);

    const auto toTeam = json::decode<SharedTeamInvite>(teamInvite);
    ASSERT_TRUE(toTeam.has_value());
    EXPECT_EQ(toTeam->teamID, *UUID::parse(W));
    EXPECT_EQ(toTeam->invitedEmail, "bo@example.com");
    EXPECT_EQ(json::encode(*toTeam), teamInvite);

    // The target key is required and there is no fallback to the other name. Accepting either
    // would let an invitation to a team be read as one to a workspace with the same identifier.
    EXPECT_FALSE(json::decode<SharedWorkspaceInvite>(teamInvite).has_value()) << "a team's key is not a workspace's";
    EXPECT_FALSE(json::decode<SharedTeamInvite>(workspaceInvite).has_value()) << "a workspace's key is not a team's";
}

}  // namespace shared_workspace_records_tests
}  // namespace dovede

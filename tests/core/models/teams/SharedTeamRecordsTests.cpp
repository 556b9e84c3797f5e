/*
 * Checks how team and notification records are read from JSON, written back and queried. The JSON
 * cases for teams start from one minimal valid object and change a single key, so a result can be
 * traced to that key. Reading is strict about required parts and fills in defaults for missing
 * optional ones. The company link is the exception: it may be unreadable without losing the team.
 * The IDs and the instant at the top are shared by the JSON and the expected values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/models/teams/SharedTeamJson.hpp"
#include "core/models/sharing/SharedWorkspaceNotificationJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace shared_team_records_tests {

using testing::parseJson;

const char* const TeamID = "DDDDDDDD-0000-4000-8000-000000000004";
const char* const D = "2026-05-22T12:00:00Z";
// The parse results are dereferenced without a check at program start, so these texts must stay
// valid UUIDs. C also appears as text in the company link cases, once in lower case, and has to
// match there.
const UUID A = *UUID::parse("AAAAAAAA-0000-4000-8000-000000000001");
const UUID B = *UUID::parse("BBBBBBBB-0000-4000-8000-000000000002");
const UUID C = *UUID::parse("CCCCCCCC-0000-4000-8000-000000000003");
// The same moment as D, given as a number. Tests decode D and compare the result with this value,
// so the two must change together.
const Instant at = Instant::fromReferenceSeconds(801144000);

// Holds just the required keys. Because every entry is a pair that starts with text, the library
// builds an object from the braces and not an array.
nlohmann::json minimalTeam() {
    return {{"id", TeamID}, {"name", "Core"}, {"role", "member"}, {"created_at", D}, {"updated_at", D}};
}

// The user's ID doubles as the record's ID and the address is the same for everyone, so members
// differ only by user, name and role.
SharedTeamMember member(UUID user, SharedWorkspaceRole role, std::optional<std::string> name = std::nullopt) {
    return SharedTeamMember{user, user, "someone@example.com", std::move(name), role, at};
}

TEST(SharedTeam, ATeamWithOnlyItsRequiredKeysReadsItsDefaultsAndWritesThemBack) {
    auto team = json::decode<SharedTeam>(minimalTeam());
    ASSERT_TRUE(team) << team.error().message();
    EXPECT_EQ(team->projectCreationPolicy, TeamCreationPolicy::owners);
    EXPECT_EQ(team->deletedAt, std::nullopt);
    EXPECT_TRUE(team->members.empty());
    EXPECT_TRUE(team->invites.empty());
    EXPECT_TRUE(team->workspaceIDs.empty());
    EXPECT_EQ(team->companyLink, CompanyLinkState::unlinked());
    // The keys come in alphabetical order, which makes comparing the whole text possible. Empty
    // parts are not all written alike: an unlinked company becomes null and empty lists become [],
    // while a missing deleted_at is left out.
    EXPECT_EQ(testing::canonicalJSON(*team),
              R"({"company_link":null,"created_at":"2026-05-22T12:00:00Z","id":"DDDDDDDD-0000-4000-8000-000000000004",)"
              R"("invites":[],"members":[],"name":"Core","project_creation_policy":"owners","role":"member",)"
              R"("updated_at":"2026-05-22T12:00:00Z","workspace_ids":[]})");
    EXPECT_EQ(testing::roundTrip(*team), *team);

    // Fills the parts that the minimal team left empty, so that a value lost in writing or reading
    // breaks the equality. The creation policy keeps its default.
    SharedTeam full = *team;
    full.deletedAt = at;
    full.members = {member(A, SharedWorkspaceRole::owner, "Ana")};
    full.invites = {SharedTeamInvite{C, *UUID::parse(TeamID), "bo@example.com", A, "pending", at, at}};
    full.workspaceIDs = {B};
    full.companyLink = CompanyLinkState::linked({C, "Acme", at});
    EXPECT_EQ(testing::roundTrip(full), full);
}

// A missing or null link is unlinked, and an object with an ID, a date and an optional text name
// is linked. The other shapes tried here are unreadable. A number as the optional name spoils the
// whole link, although its ID and date are fine.
TEST(SharedTeam, CompanyLinkIsLinkedUnlinkedOrUnreadableAndNeverFailsTheTeam) {
    const UUID company = C;
    struct Case {
        const char* name;
        std::optional<nlohmann::json> value;  // absent: no key
        CompanyLinkState state;
    };
    const std::vector<Case> cases = {
        {"absent", std::nullopt, CompanyLinkState::unlinked()},
        {"null", nlohmann::json(nullptr), CompanyLinkState::unlinked()},
        {"linked without a name", parseJson(R"({"company_id":"CCCCCCCC-0000-4000-8000-000000000003","linked_at":"2026-05-22T12:00:00Z"})"),
         CompanyLinkState::linked({company, std::nullopt, at})},
        {"linked with a name", parseJson(R"({"company_id":"cccccccc-0000-4000-8000-000000000003","company_name":"Acme","linked_at":"2026-05-22T12:00:00Z"})"),
         CompanyLinkState::linked({company, "Acme", at})},
        {"only a name", parseJson(R"({"company_name":"Acme"})"), CompanyLinkState::unreadable()},
        {"invalid UUID", parseJson(R"({"company_id":"x","linked_at":"2026-05-22T12:00:00Z"})"), CompanyLinkState::unreadable()},
        {"name not text", parseJson(R"({"company_id":"CCCCCCCC-0000-4000-8000-000000000003","company_name":3,"linked_at":"2026-05-22T12:00:00Z"})"),
         CompanyLinkState::unreadable()},
        {"a string", nlohmann::json("linked"), CompanyLinkState::unreadable()},
        {"a number", nlohmann::json(1), CompanyLinkState::unreadable()},
        {"an array", nlohmann::json::array(), CompanyLinkState::unreadable()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = minimalTeam();
        // Without a value the key is not set at all, which keeps "absent" and "null" two separate
        // cases.
        if (c.value) json["company_link"] = *c.value;
        // The local variable json does not hide the namespace here, because a name before :: is
        // looked up only among namespaces, types and templates.
        auto team = json::decode<SharedTeam>(json);
        ASSERT_TRUE(team) << team.error().message();
        EXPECT_EQ(team->companyLink, c.state);
        EXPECT_EQ(team->companyLink.link(), c.state.link());
        // Written and read again, an unreadable link becomes unlinked.
        const auto again = testing::roundTrip(*team).companyLink;
        EXPECT_EQ(again, c.state == CompanyLinkState::unreadable() ? CompanyLinkState::unlinked() : c.state);
    }
}

// An optional key is still checked when it is present: a deleted_at of 5 fails the team, and so
// does one bad element in members, invites or workspace_ids. Only the company link keeps its bad
// values to itself.
TEST(SharedTeam, MalformedRequiredPartsFailTheTeam) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
    };
    const std::vector<Case> cases = {
        {"no id", [](auto& j) { j.erase("id"); }},
        {"no name", [](auto& j) { j.erase("name"); }},
        {"no role", [](auto& j) { j.erase("role"); }},
        {"unknown role", [](auto& j) { j["role"] = "admin"; }},
        {"no created_at", [](auto& j) { j.erase("created_at"); }},
        {"updated_at not a date", [](auto& j) { j["updated_at"] = "yesterday"; }},
        {"deleted_at not a date", [](auto& j) { j["deleted_at"] = 5; }},
        {"member without email", [](auto& j) { j["members"] = parseJson(R"([{"id":"AAAAAAAA-0000-4000-8000-000000000001","user_id":"AAAAAAAA-0000-4000-8000-000000000001","role":"owner","joined_at":"2026-05-22T12:00:00Z"}])"); }},
        {"invite without status", [](auto& j) { j["invites"] = parseJson(R"([{"id":"AAAAAAAA-0000-4000-8000-000000000001","team_id":"AAAAAAAA-0000-4000-8000-000000000001","invited_email":"e","inviter_user_id":"AAAAAAAA-0000-4000-8000-000000000001","expires_at":"2026-05-22T12:00:00Z","created_at":"2026-05-22T12:00:00Z"}])"); }},
        {"workspace id not a UUID", [](auto& j) { j["workspace_ids"] = parseJson(R"(["nope"])"); }},
        {"members not a list", [](auto& j) { j["members"] = "none"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = minimalTeam();
        c.change(json);
        EXPECT_FALSE(json::decode<SharedTeam>(json));
    }
}

TEST(SharedTeam, DisplayLabelPendingInvitesOwnersAndLeaving) {
    struct LabelCase {
        std::optional<std::string> name;
        std::string label;
    };
    // Blank space matters only for deciding whether there is a name. A missing or blank one gives
    // the email address, while " Ana " comes back untrimmed.
    const LabelCase labels[] = {
        {std::nullopt, "someone@example.com"},
        {"   ", "someone@example.com"},
        {"\t\u00a0\u2003", "someone@example.com"},  // tabs and Unicode space separators only
        {" Ana ", " Ana "},
        {"\n", "\n"},  // a line break is not a space here
    };
    for (const auto& c : labels) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        EXPECT_EQ(member(A, SharedWorkspaceRole::member, c.name).displayLabel(), c.label);
    }

    SharedTeam team;
    const Instant past = at.addingSeconds(-86'400);
    // The status must be exactly "pending" in lower case, so the second invite is left out like
    // the accepted one. The first counts although both its stamps lie 86,400 seconds, one day,
    // before the others; the query takes no time argument.
    team.invites = {SharedTeamInvite{A, B, "a@x", C, "pending", past, past},
                    SharedTeamInvite{B, B, "b@x", C, "Pending", at, at},
                    SharedTeamInvite{C, B, "c@x", C, "accepted", at, at}};
    ASSERT_EQ(team.livePendingInvites().size(), 1u);
    EXPECT_EQ(team.livePendingInvites()[0].id, A);

    // Two owners and a plain member. Leaving out A leaves B, so the count is 1. C is no owner and
    // the stranger is not in the list, so for them it stays 2.
    team.members = {member(A, SharedWorkspaceRole::owner), member(B, SharedWorkspaceRole::owner),
                    member(C, SharedWorkspaceRole::member)};
    const UUID stranger = *UUID::parse("EEEEEEEE-0000-4000-8000-000000000005");
    EXPECT_EQ(team.otherOwnerCount(A), 1u);
    EXPECT_EQ(team.otherOwnerCount(C), 2u);
    EXPECT_EQ(team.otherOwnerCount(stranger), 2u);
    // viewerIsOwner takes no ID, so the viewer's role is set on the team itself and has to match
    // the user passed below. A may leave because B remains as an owner.
    team.role = SharedWorkspaceRole::owner;
    EXPECT_TRUE(team.viewerIsOwner());
    EXPECT_TRUE(team.viewerMayLeave(A));

    // Without B, A is the last owner and may not leave. A plain member still may, as C shows.
    team.members = {member(A, SharedWorkspaceRole::owner), member(C, SharedWorkspaceRole::member)};
    EXPECT_FALSE(team.viewerMayLeave(A));
    team.role = SharedWorkspaceRole::member;
    EXPECT_TRUE(team.viewerMayLeave(C));
}

// The type is free text, unlike a team role, where an unknown word fails. The payload is required,
// may be empty and accepts only text values.
TEST(SharedWorkspaceNotification, ReadsAsSentAndWritesWithoutAbsentKeys) {
    // The object is not closed here. The loop adds the extra keys and then the brace, so a
    // non-empty extra must begin with a comma.
    const std::string base =
        R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","workspace_id":"BBBBBBBB-0000-4000-8000-000000000002",)"
        R"("type":"anything.at.all","created_at":"2026-05-22T12:00:00Z")";
    struct Case {
        const char* name;
        std::string extra;
        bool reads;
    };
    const std::vector<Case> cases = {
        {"no payload", "", false},
        {"empty payload", R"(,"payload":{})", true},
        {"text payload", R"(,"payload":{"project_name":"Launch"})", true},
        {"number in payload", R"(,"payload":{"count":3})", false},
        {"nested object in payload", R"(,"payload":{"a":{}})", false},
        {"read_at null", R"(,"payload":{},"read_at":null,"project_id":null)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = json::decodeText<SharedWorkspaceNotification>(base + c.extra + "}");
        ASSERT_EQ(decoded.has_value(), c.reads);
        // The assertion above has already confirmed that this failure was expected, and there is
        // no record to look at.
        if (!decoded) continue;
        EXPECT_EQ(decoded->type, "anything.at.all");
        EXPECT_EQ(decoded->readAt, std::nullopt);
        const auto written = json::encode(*decoded);
        // A null read_at or project_id reads as absent, and absent keys are not written, whereas a
        // team writes its missing company link as null.
        EXPECT_FALSE(written.contains("read_at"));
        EXPECT_FALSE(written.contains("project_id"));
        EXPECT_FALSE(written.contains("actor_user_id"));
        EXPECT_EQ(testing::roundTrip(*decoded), *decoded);
    }
    // Sets the optional IDs and the read stamp, which the cases above leave empty, so their way
    // through writing and reading is covered too.
    SharedWorkspaceNotification read{A, B, C, A, "t", {{"k", "v"}}, at, at};
    EXPECT_EQ(testing::roundTrip(read), read);
}

}  // namespace shared_team_records_tests
}  // namespace dovede

/*
 * Checks the views derived from sync state: which projects can be switched to or offered, how
 * fresh the data is, and who belongs to a workspace. The session projection joins local bindings
 * with the server listing by id, and the accepted flag tells whether that listing may be used to
 * judge a binding. Freshness merges the phase with the last error or skip into one phase plus an
 * optional text. The small builders turn numbers into ids so that bindings and listings can be
 * matched by eye.
 */
#include <gtest/gtest.h>

#include "core/models/sync/SyncSessionProjectionJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace sync_session_projection_tests {

const Instant at = Instant::fromReferenceSeconds(801144000);
UUID uuid(int n) { return *UUID::parse("AAAAAAAA-0000-4000-8000-0000000000" + std::to_string(10 + n)); }

// The client id is the same for each project built here, so the tests can tell projects apart only
// by their server ids.
SharedWorkspaceProject serverProject(int id, int workspace, const char* name) {
    return SharedWorkspaceProject(uuid(id), uuid(workspace), ProjectID("client"), name, at, at, 0,
                                  ProjectBoardMode::personal);
}

SharedWorkspace workspace(int id, std::vector<SharedWorkspaceProject> projects, bool deleted = false) {
    SharedWorkspace w;
    w.id = uuid(id);
    w.name = "W" + std::to_string(id);
    w.projects = std::move(projects);
    if (deleted) w.deletedAt = at;
    return w;
}

// Takes the workspace before the project, the reverse of serverProject. A binding matches a listed
// project when both numbers are the same as there.
SharedWorkspaceProjectBinding binding(const char* local, int workspace, int project,
                                      ProjectBoardMode mode = ProjectBoardMode::personal) {
    return SharedWorkspaceProjectBinding(ProjectID(local), uuid(workspace), uuid(project), "W", "P",
                                         SharedWorkspaceRole::member, 0, mode);
}

// Fills the arguments these tests do not vary with an idle phase and empty values. The active
// binding is passed separately, so a session can have bindings and still no active project.
SyncSessionProjection session(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                              const std::vector<SharedWorkspace>& listing, bool accepted,
                              std::optional<SharedWorkspaceProjectBinding> active = std::nullopt,
                              std::optional<std::int64_t> available = std::nullopt) {
    return SyncSessionProjection(bindings, active, SyncFreshnessPhase{SyncFreshnessPhase::Idle{}}, {}, available,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, listing, accepted);
}

// Keeps the order of the projection, so the comparisons below check the order as well as the ids.
std::vector<std::string> unboundIDs(const SyncSessionProjection& s) {
    std::vector<std::string> ids;
    for (const auto& p : s.unboundProjects) ids.push_back(p.id.rawValue);
    return ids;
}

TEST(SyncSessionProjection, SwitchableAndUnboundProjects) {
    const auto live = workspace(1, {serverProject(11, 1, "First"), serverProject(12, 1, "Second")});
    const auto gone = workspace(2, {serverProject(21, 2, "Gone")}, true);
    const auto empty = workspace(3, {});
    const std::vector<SharedWorkspace> listing{live, gone, empty};
    const std::vector bindings{binding("local.second", 1, 12), binding("local.gone", 2, 21)};

    const auto before = session(bindings, listing, false);
    // The listing holds the workspace, but it has not been accepted, so the answer is unknown
    // rather than false, and the JSON leaves the key out.
    EXPECT_EQ(before.projects.at(0).isSwitchable, std::nullopt);
    EXPECT_FALSE(json::encode(before)["projects"][0].contains("isSwitchable"));

    const auto after = session(bindings, listing, true);
    EXPECT_EQ(after.projects.at(0).isSwitchable, true);   // the second project of a live workspace
    EXPECT_EQ(after.projects.at(1).isSwitchable, false);  // a deleted workspace
    // Workspace 1 is bound through "Second" but still offers its first project, 11. Project 21 is
    // covered by a binding and workspace 3 has no project. With no bindings, the check further
    // down gets 11 and 21 but not 12, as just the first project of a workspace is offered.
    EXPECT_EQ(unboundIDs(after), (std::vector<std::string>{"shared." + uuid(11).lowercaseString()}));
    // An accepted listing that lacks the workspace answers false, not unknown.
    EXPECT_EQ(session(bindings, {}, true).projects.at(0).isSwitchable, false);

    // The deleted workspace's first project is still offered when nothing covers it.
    EXPECT_EQ(unboundIDs(session({}, listing, true)),
              (std::vector<std::string>{"shared." + uuid(11).lowercaseString(), "shared." + uuid(21).lowercaseString()}));
    // A binding that already holds the canonical id hides the project, whatever workspace it names.
    const auto canonical = SharedWorkspaceProjectBinding::canonicalLocalProjectID(uuid(11));
    auto elsewhere = binding("x", 9, 99);
    elsewhere.localProjectID = canonical;
    EXPECT_EQ(unboundIDs(session({elsewhere}, {live}, true)), std::vector<std::string>{});
}

TEST(SyncSessionProjection, AvailableCountOnlyOnACollectiveActiveBoard) {
    const auto personal = binding("p", 1, 11);
    const auto collective = binding("c", 1, 11, ProjectBoardMode::collective);
    // The same count of 4 is passed in each time; it is dropped for a personal board and, in the
    // next check, when no board is active.
    EXPECT_EQ(session({personal}, {}, true, personal, 4).availableCount, std::nullopt);
    EXPECT_EQ(session({personal}, {}, true, std::nullopt, 4).availableCount, std::nullopt);
    const auto active = session({collective}, {}, true, collective, 4);
    EXPECT_EQ(active.availableCount, 4);
    EXPECT_EQ(active.activeProjectID, ProjectID("c"));
    // The numbers are, in order, the delta poll, the tick and the shared edit commit, in seconds.
    EXPECT_EQ(active.cadence, (SyncCadenceProjection{90, 30, 5}));
    EXPECT_EQ(testing::roundTrip(active), active);
    EXPECT_FALSE(json::encode(session({personal}, {}, true, personal, 4)).contains("availableCount"));
}

TEST(SyncSessionProjection, FreshnessForEachPhase) {
    using P = SyncFreshnessPhase;
    // The kind varies while the message stays the same, so the table shows that the kind alone
    // decides between a refusal and a retry.
    auto withError = [](SyncRefreshErrorKind kind) {
        WorkspaceSyncStatus status;
        status.lastError = SyncRefreshErrorRecord{"Sign in again.", at, kind};
        return status;
    };
    auto withSkip = [](SyncRefreshSkipReason reason) {
        WorkspaceSyncStatus status;
        status.lastSkip = SyncRefreshSkipRecord{reason, at};
        return status;
    };
    // status holds what the last refresh left behind and json is the exact projection expected
    // from it and the phase.
    struct Case {
        const char* name;
        P phase;
        WorkspaceSyncStatus status;
        const char* json;
    };
    // Offline takes its message from the last error, or a fixed sentence without one, and a
    // rejected authorization also replaces the phase. Syncing is shown as idle. For both of these
    // the last skip, if there is one, supplies the reason.
    const std::vector<Case> cases = {
        {"up to date", {P::UpToDate{at}}, {}, R"({"phase":"upToDate","since":"2026-05-22T12:00:00Z"})"},
        {"offline without error", {P::OfflineRetrying{}}, {},
         R"({"message":"The workspace server could not be reached.","phase":"offlineRetrying"})"},
        {"offline, refused", {P::OfflineRetrying{}}, withError(SyncRefreshErrorKind::authorizationRejected),
         R"({"message":"Sign in again.","phase":"authorizationRejected"})"},
        {"offline, network", {P::OfflineRetrying{}}, withError(SyncRefreshErrorKind::network),
         R"({"message":"Sign in again.","phase":"offlineRetrying"})"},
        {"syncing without skip", {P::Syncing{}}, {}, R"({"phase":"idle"})"},
        {"idle, no client", {P::Idle{}}, withSkip(SyncRefreshSkipReason::noClient),
         R"({"phase":"idle","reason":"No shared connection yet"})"},
        {"idle, no token", {P::Idle{}}, withSkip(SyncRefreshSkipReason::noToken),
         R"({"phase":"idle","reason":"Waiting for sign-in to finish"})"},
        {"syncing, not shared", {P::Syncing{}}, withSkip(SyncRefreshSkipReason::notShared),
         R"({"phase":"idle","reason":"This project is on this device only"})"},
        {"idle, cancelled", {P::Idle{}}, withSkip(SyncRefreshSkipReason::cancelled),
         R"({"phase":"idle","reason":"Refresh stopped when the screen closed"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SyncFreshnessProjection freshness(c.phase, c.status);
        EXPECT_EQ(testing::canonicalJSON(freshness), c.json);
        EXPECT_EQ(testing::roundTrip(freshness), freshness);
    }
    // Syncing is never written as a phase of its own, so reading refuses it too.
    EXPECT_FALSE(json::decodeText<SyncFreshnessProjection>(R"({"phase":"syncing"})"));
    // upToDate is incomplete without its since time.
    EXPECT_FALSE(json::decodeText<SyncFreshnessProjection>(R"({"phase":"upToDate"})"));
    // A default cadence has the same 90, 30 and 5 that the session above reports.
    EXPECT_EQ(testing::canonicalJSON(SyncCadenceProjection{}),
              R"({"deltaPollIntervalSeconds":90,"sharedEditCommitSeconds":5,"tickIntervalSeconds":30})");
}

TEST(SharedWorkspaceRosterProjection, MembersByEmailThenByIdText) {
    auto member = [](int id, const char* email) {
        return SharedWorkspaceMember{uuid(id), uuid(id), email, std::nullopt, SharedWorkspaceRole::member,
                                     PersonID("p"), at};
    };
    auto w = workspace(1, {});
    // Ignoring case, the two ana addresses are equal, so the id text decides: uuid(1) ends in 11
    // and comes before uuid(2), which ends in 12. A plain byte comparison would put ANA first,
    // because capitals sort before small letters.
    w.members = {member(3, "zed@example.com"), member(2, "ANA@example.com"), member(1, "ana@example.com")};
    const SharedWorkspaceRosterProjection roster(binding("local", 1, 11), {w});
    // Fatal, so that the indexed reads below stay within the vector.
    ASSERT_EQ(roster.members.size(), 3u);
    EXPECT_EQ(roster.members[0].userID, uuid(1));
    EXPECT_EQ(roster.members[1].userID, uuid(2));
    EXPECT_EQ(roster.members[2].userID, uuid(3));
    // The roster carries the local id from the binding, not the server's project id.
    EXPECT_EQ(roster.projectID, ProjectID("local"));
    EXPECT_EQ(testing::roundTrip(roster), roster);
    // The binding picks the workspace by id. Workspace 5 is not in the list, which gives an empty
    // roster instead of the members of another workspace.
    EXPECT_TRUE(SharedWorkspaceRosterProjection(binding("local", 5, 11), {w}).members.empty());
}

}  // namespace sync_session_projection_tests
}  // namespace dovede

/*
 * Checks how shared workspaces are listed, grouped by owner and described in settings, and when
 * inviting or leaving is refused. Small builders make workspaces with predictable ids, the tests
 * pass one fixed time as the current one, and names() turns results into text such as Roadmap#4,
 * so that order and identity are compared together. The tests share no mutable state.
 */
#include <gtest/gtest.h>

#include "core/projections/settings/WorkspaceOwnerGrouping.hpp"
#include "core/projections/settings/WorkspaceSettingsProjection.hpp"

namespace dovede {
namespace workspace_settings_projection_tests {

// Fixed rather than read from the clock, so that ages of exactly 35 and 36 hours fall on the same
// side of a limit in every run.
const Instant now = Instant::fromUnixSeconds(std::int64_t{1'800'000'000});

// Writes n as the twelve decimal digits of the last group: uuid(90) ends in 000000000090. The
// buffer holds 36 characters and the terminating null.
UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

SharedWorkspace workspace(int n, std::string name, Instant updatedAt = now) {
    SharedWorkspace made;
    made.id = uuid(n);
    made.name = std::move(name);
    made.updatedAt = updatedAt;
    return made;
}

SharedWorkspace ownedBy(SharedWorkspace made, int team, std::string teamName) {
    made.ownerTeam = SharedWorkspaceOwnerTeam{uuid(team), std::move(teamName)};
    return made;
}

// Tags each name with the last digit of its id, so workspaces of the same name stay
// distinguishable. Keep listed ids below 10: 80 and 90 would both read #0.
std::vector<std::string> names(const std::vector<SharedWorkspace>& workspaces) {
    std::vector<std::string> made;
    for (const auto& w : workspaces) made.push_back(w.name + "#" + std::to_string(w.id.uuidString().back() - '0'));
    return made;
}

TEST(WorkspaceSettingsProjection, ListsTheRestorableAndEveryProjectOfTheSameName) {
    auto deletedRecently = workspace(1, "Archive");
    // Deleted 35 hours ago is still listed; exactly 36 hours, as for Attic below, is not, so the
    // limit itself is already outside.
    deletedRecently.deletedAt = now.addingSeconds(-35 * 3600.0);
    auto deletedAtTheEdge = workspace(2, "Attic");
    deletedAtTheEdge.deletedAt = now.addingSeconds(-36 * 3600.0);
    // The spellings of roadmap sort as equal despite case and the trailing space, so update time
    // decides: #6 at +5 seconds, #4 at 0, #3 at -10. Each name comes back as given, space
    // included.
    const auto visible = WorkspaceSettingsProjection::visibleWorkspaces(
        {workspace(3, "roadmap ", now.addingSeconds(-10)), workspace(4, "Roadmap"), workspace(5, "beta"),
         workspace(6, "Roadmap", now.addingSeconds(5)), deletedRecently, deletedAtTheEdge},
        now, "en_US");
    // Equal names: the later updated first, then the smaller id text. Nothing merged.
    EXPECT_EQ(names(visible), (std::vector<std::string>{"Archive#1", "beta#5", "Roadmap#6", "Roadmap#4",
                                                        "roadmap #3"}));
}

TEST(WorkspaceSettingsProjection, OwnerGroupsPutEveryTeamBeforeTheUser) {
    const auto own = [](SharedWorkspace made) {
        made.role = SharedWorkspaceRole::owner;
        return made;
    };
    const auto groups = WorkspaceOwnerGrouping::groups(
        {own(workspace(1, "Roadmap")), ownedBy(workspace(2, "Roadmap"), 90, "Zulu"), ownedBy(workspace(3, "Plan"), 80, "alpha"),
         [&] {
             auto opaque = own(workspace(4, "Opaque"));
             // Only the owning team's id is known here, not its name, and such a workspace is
             // expected in the personal group.
             opaque.ownerTeamID = uuid(70);
             return opaque;
         }(),
         ownedBy(workspace(5, "Renamed"), 90, "Zulu 2")},
        now, "en_US");
    std::vector<std::string> owners;
    for (const auto& group : groups) owners.push_back(group.owner.displayName() + ":" + std::to_string(group.workspaces.size()));
    // Case is ignored in the order, since plain byte order would put Zulu before alpha. Team 90
    // appears under two names and yields two groups, so the id alone does not decide the group.
    EXPECT_EQ(owners, (std::vector<std::string>{"alpha:1", "Zulu:1", "Zulu 2:1", "Just me:2"}));
    EXPECT_EQ(groups.back().id(), "personal");
    EXPECT_EQ(names(groups.back().workspaces), (std::vector<std::string>{"Opaque#4", "Roadmap#1"}));
}

TEST(WorkspaceSettingsProjection, LinesInvitingAndLeaving) {
    auto shared = workspace(1, "Roadmap");
    EXPECT_EQ(WorkspaceSettingsProjection::summaryLine(shared), "0 members · Personal boards");
    shared.members.resize(1);
    EXPECT_EQ(WorkspaceSettingsProjection::membersLine(shared), "1 member");
    shared.members.resize(4);
    for (const char* status : {"pending", "accepted", "pending"}) {
        SharedWorkspaceInvite invite;
        invite.status = status;
        shared.invites.push_back(invite);
    }
    shared.projects.resize(1);
    shared.projects[0].boardMode = ProjectBoardMode::collective;
    EXPECT_EQ(WorkspaceSettingsProjection::summaryLine(shared), "4 members, 2 pending · Collective board");

    const UUID viewer = uuid(99);
    // An empty refusal means the action is allowed. The last case fixes precedence: an owner of a
    // deleted project is told about the deletion, not about transferring ownership.
    struct Case {
        const char* name;
        SharedWorkspaceRole role;
        bool teamOwned;
        bool deleted;
        std::optional<UUID> viewer;
        std::optional<std::string> inviteRefusal;
        std::optional<std::string> leaveRefusal;
    };
    const std::vector<Case> cases = {
        {"owner of a live project", SharedWorkspaceRole::owner, false, false, viewer, std::nullopt,
         "Transfer ownership before leaving, or delete the project."},
        {"member of a team's project", SharedWorkspaceRole::member, true, false, viewer,
         "Only this project's owner can invite people.",
         "You have access to this project through the team that owns it. Leave the team to give it up."},
        {"member of a personal project", SharedWorkspaceRole::member, false, false, viewer,
         "Only this project's owner can invite people.", std::nullopt},
        {"viewer not known yet", SharedWorkspaceRole::member, false, false, std::nullopt,
         "Only this project's owner can invite people.", "Checking your account — try again in a moment."},
        {"deleted, even for its owner", SharedWorkspaceRole::owner, false, true, viewer,
         "This project is deleted. Restore it before inviting anyone.",
         "This project is deleted. Restore it before changing who is on it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = c.teamOwned ? ownedBy(workspace(1, "Roadmap"), 80, "Ops") : workspace(1, "Roadmap");
        project.role = c.role;
        if (c.deleted) project.deletedAt = now;
        EXPECT_EQ(WorkspaceSettingsProjection::inviteRefusalReason(project), c.inviteRefusal);
        const auto leave = WorkspaceSettingsProjection::leaveProjectAffordance(project, c.viewer);
        EXPECT_EQ(leave.isEnabled, !c.leaveRefusal.has_value());
        EXPECT_EQ(leave.disabledReason, c.leaveRefusal);
        // U+2068 and U+2069 isolate the name, so a right-to-left one cannot reorder the words
        // around it. The title is filled in even when leaving is refused.
        EXPECT_EQ(leave.confirmTitle, "Leave \u2068Roadmap\u2069?");
        EXPECT_EQ(leave.confirmActionTitle, "Leave project");
    }
}

}  // namespace workspace_settings_projection_tests
}  // namespace dovede

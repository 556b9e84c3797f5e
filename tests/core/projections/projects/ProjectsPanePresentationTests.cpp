/*
 * Builds small workspace lists and checks what a pane shows for them: the groups, the order of
 * selectable entries, the selection, the detail and the lines of text. The builders at the top
 * make workspaces dated against one fixed instant, and listOf turns them into a ProjectsPaneList
 * through ProjectsPanePresentation::list. That list is then passed to selection,
 * selectionAfterChange, detail and step, while the text functions take a workspace or group
 * directly. The tests share only the constant instant, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "core/projections/projects/ProjectsPanePresentation.hpp"

namespace dovede {
namespace projects_pane_presentation_tests {

// The same instant dates the workspaces and is handed to list as the current time, so an age such
// as 36 hours is exact. With a real clock the strict limit of the restore window could not be
// tested at its edge.
const Instant now = Instant::fromUnixSeconds(std::int64_t{1'800'000'000});
using Selection = ProjectsPaneSelection;

// The fixed part has 24 characters and the padded number 12, which with the terminator fills the
// 37 bytes: uuid(70) ends in 000000000070. Zero padding makes text order equal number order, which
// the test of equal deletion times relies on. The parse result is dereferenced without a check, so
// n must not be negative.
UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

// The role stays at its default, which the tests below treat as not being the owner: such a
// project is listed under "Shared with you" until a test sets SharedWorkspaceRole::owner.
SharedWorkspace workspace(int n, std::string name) {
    SharedWorkspace made;
    made.id = uuid(n);
    made.name = std::move(name);
    made.updatedAt = now;
    return made;
}

// A positive secondsAgo lies in the past, so deleted(3, 3600) was deleted one hour before now. The
// number also goes into the name, but the tests tell deleted projects apart by id.
SharedWorkspace deleted(int n, double secondsAgo) {
    auto made = workspace(n, "Gone " + std::to_string(n));
    made.deletedAt = now.addingSeconds(-secondsAgo);
    return made;
}

// Sets the team with its name. This differs from setting ownerTeamID alone, which leaves no name
// to show and does not make a team group.
SharedWorkspace ownedBy(SharedWorkspace made, int team, std::string teamName) {
    made.ownerTeam = SharedWorkspaceOwnerTeam{uuid(team), std::move(teamName)};
    return made;
}

SharedWorkspaceInvite invite(std::string status) {
    SharedWorkspaceInvite made;
    made.status = std::move(status);
    return made;
}

// Invitations enter the list only as a count. The locale is fixed, as is the time, so that results
// do not depend on the machine's settings.
ProjectsPaneList listOf(const std::vector<SharedWorkspace>& workspaces, int invitations = 0,
                        std::vector<WorkspaceProject> deletedLocal = {}) {
    return ProjectsPanePresentation::list(workspaces, invitations, std::move(deletedLocal), now, "en_US");
}

// An empty list must win over a remembered project and over a step: neither may yield a selection
// that has no entry to point at.
TEST(ProjectsPanePresentation, NothingListedSelectsNothing) {
    const auto list = listOf({});
    EXPECT_TRUE(list.order().empty());
    EXPECT_EQ(ProjectsPanePresentation::selection(Selection::project(uuid(1)), list), std::nullopt);
    EXPECT_EQ(ProjectsPanePresentation::detail(std::nullopt, list), ProjectsPaneDetail::empty());
    EXPECT_EQ(ProjectsPanePresentation::step(std::nullopt, 1, list), std::nullopt);
}

TEST(ProjectsPanePresentation, TheRestoreWindowIsStrictAndEqualTimesGoByIdText) {
    // The ids are given as 1, 4, 3, 2, so the expected 2, 3, 4 cannot come from input order.
    // Project 4 is 35 hours 59 minutes old, which is 129540 seconds against the limit of 129600,
    // and is still in; project 1 is at 129600 and drops out.
    const auto list = listOf({deleted(1, 36 * 3600.0), deleted(4, 35 * 3600.0 + 59 * 60), deleted(3, 3600),
                              deleted(2, 3600), workspace(9, "Live")});
    std::vector<UUID> ids;
    for (const auto& gone : list.deletedShared) ids.push_back(gone.id);
    // 36 hours exactly is out; the newest first; equal deletion times by id text.
    EXPECT_EQ(ids, (std::vector<UUID>{uuid(2), uuid(3), uuid(4)}));
    EXPECT_EQ(list.recentlyDeletedCount(), 3);
    // However many projects are deleted, they share one selectable entry: three are counted above,
    // yet the order has only the live project and one entry for the deleted ones.
    EXPECT_EQ(list.order(), (std::vector<Selection>{Selection::project(uuid(9)), Selection::recentlyDeleted()}));
}

TEST(ProjectsPanePresentation, OrderPutsInvitationsTeamsThenJustMeThenDeleted) {
    auto opaque = workspace(5, "Opaque");
    // Only the id of the owning team is known here, with no ownerTeam and so no team name.
    opaque.ownerTeamID = uuid(70);
    auto mine = workspace(1, "Mine");
    mine.role = SharedWorkspaceRole::owner;
    // Two invitations still give a single entry at the head of the order. The input starts with
    // the user's own project, so the team group coming first is the result of grouping.
    const auto list = listOf({mine, ownedBy(workspace(2, "Plan"), 80, "Zulu"), opaque, deleted(3, 10)}, 2);
    // A team named after "Just me" still comes first; a bare team id lists as a personal
    // project, here someone else's.
    EXPECT_EQ(list.order(), (std::vector<Selection>{Selection::invitations(), Selection::project(uuid(2)),
                                                    Selection::project(uuid(1)), Selection::project(uuid(5)),
                                                    Selection::recentlyDeleted()}));
    EXPECT_EQ(ProjectsPanePresentation::groupTitle(list.groups[0]), "Zulu");
    EXPECT_EQ(ProjectsPanePresentation::groupTitle(list.groups[1]), "Just me");
    EXPECT_EQ(ProjectsPanePresentation::groupTitle(list.groups[2]), "Shared with you");
    EXPECT_EQ(ProjectsPanePresentation::ownerLine(opaque), "Shared with you");
    // With no named team, the role alone decides the owner line: the same workspace changes from
    // "Shared with you" to "Yours" although ownerTeamID is still set.
    opaque.role = SharedWorkspaceRole::owner;
    EXPECT_EQ(ProjectsPanePresentation::ownerLine(opaque), "Yours");
    EXPECT_EQ(ProjectsPanePresentation::ownerLine(list.groups[0].workspaces[0]), "Owned by Zulu");
}

// A project someone else owns personally is never filed as the user's own: the member sees
// it under "Shared with you", after their own projects, whatever its name or members.
TEST(ProjectsPanePresentation, SomeoneElsesPersonalProjectIsListedApartFromTheUsersOwn) {
    struct Case {
        const char* name;
        std::vector<SharedWorkspace> workspaces;
        std::vector<std::string> titles;
        std::vector<Selection> order;
    };
    // "Zebra" sorts after "Apple", so if names decided across groups the joined project would come
    // first. The expected order shows that the group is settled before the name.
    auto own = workspace(1, "Zebra");
    own.role = SharedWorkspaceRole::owner;
    auto joined = workspace(2, "Apple");
    // Two members on a project that is not the user's own must not change where it is filed.
    joined.members.resize(2);
    auto teamProject = ownedBy(workspace(3, "Plan"), 80, "Ops");
    const std::vector<Case> cases{
        {"only a joined project", {joined}, {"Shared with you"}, {Selection::project(uuid(2))}},
        {"a joined project and one's own", {joined, own}, {"Just me", "Shared with you"},
         {Selection::project(uuid(1)), Selection::project(uuid(2))}},
        {"with a team's project too", {joined, teamProject, own}, {"Ops", "Just me", "Shared with you"},
         {Selection::project(uuid(3)), Selection::project(uuid(1)), Selection::project(uuid(2))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = listOf(c.workspaces);
        std::vector<std::string> titles;
        for (const auto& group : list.groups) titles.push_back(ProjectsPanePresentation::groupTitle(group));
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(list.order(), c.order);
        // Each case contains the joined project, so the groups are never empty here and back() and
        // front() have something to return. The joined project is the front one of the last group
        // in every row.
        EXPECT_EQ(list.groups.back().id(), "shared");
        EXPECT_EQ(ProjectsPanePresentation::ownerLine(list.groups.back().workspaces.front()), "Shared with you");
    }
}

// A kept selection stays as long as it has an entry in the list. Otherwise the first project is
// taken, even when invitations stand above it, and without projects the choice falls to whichever
// of invitations or recently deleted has something to show.
TEST(ProjectsPanePresentation, KeptSelectionFallsBackInOrder) {
    struct Case {
        const char* name;
        std::vector<SharedWorkspace> workspaces;
        int invitations;
        std::optional<Selection> kept;
        std::optional<Selection> expected;
    };
    // One row depends on the restore window: a project deleted exactly 36 hours ago is no longer
    // listed, so the entry for deleted projects is gone and a selection kept on it moves to
    // project 1.
    const std::vector<Case> cases{
        {"a listed project stays", {workspace(1, "A"), workspace(2, "B")}, 0, Selection::project(uuid(2)),
         Selection::project(uuid(2))},
        {"a gone project moves to the first project, not to deleted",
         {workspace(1, "A"), deleted(2, 10)}, 1, Selection::project(uuid(2)), Selection::project(uuid(1))},
        {"only invitations", {}, 3, Selection::project(uuid(2)), Selection::invitations()},
        {"recently deleted stays while something is deleted", {workspace(1, "A"), deleted(2, 10)}, 0,
         Selection::recentlyDeleted(), Selection::recentlyDeleted()},
        {"recently deleted emptied falls to the first project", {workspace(1, "A"), deleted(2, 36 * 3600.0)}, 0,
         Selection::recentlyDeleted(), Selection::project(uuid(1))},
        {"nothing kept picks the first project", {workspace(1, "A")}, 2, std::nullopt, Selection::project(uuid(1))},
        {"only deleted", {deleted(2, 10)}, 0, std::nullopt, Selection::recentlyDeleted()},
    };
    for (const auto& c : cases) {
        const auto list = listOf(c.workspaces, c.invitations);
        EXPECT_EQ(ProjectsPanePresentation::selection(c.kept, list), c.expected) << c.name;
    }
}

// After the list changed, a project of the user's own that appeared open in the window is
// the one just created, and it is selected; anything else keeps the selection.
TEST(ProjectsPanePresentation, AProjectJustCreatedAndOpenIsSelected) {
    auto first = workspace(1, "A");
    first.role = SharedWorkspaceRole::owner;
    auto created = workspace(2, "B");
    created.role = SharedWorkspaceRole::owner;
    const auto joined = workspace(3, "C");
    // The order before the change holds project 1 only, so projects 2 and 3 count as new wherever
    // this vector is passed.
    const std::vector<Selection> before{Selection::project(uuid(1))};
    struct Case {
        const char* name;
        std::vector<SharedWorkspace> workspaces;
        std::vector<Selection> previousOrder;
        std::optional<UUID> open;
        std::optional<Selection> expected;
    };
    // Only the first row moves the selection. It needs a project that is the user's own, absent
    // from the previous order and open, and a previous order that is not empty; each other row
    // breaks one of these. In the last row project 2 is also missing from the empty order, but
    // then every project would look new, so the first read leaves the selection alone.
    const std::vector<Case> cases{
        {"the created project, open", {first, created}, before, uuid(2), Selection::project(uuid(2))},
        {"a new project that is not the open one", {first, created}, before, uuid(1), Selection::project(uuid(1))},
        {"nothing open", {first, created}, before, std::nullopt, Selection::project(uuid(1))},
        {"a project joined, not created", {first, joined}, before, uuid(3), Selection::project(uuid(1))},
        {"an open project that was listed already", {first, created},
         {Selection::project(uuid(1)), Selection::project(uuid(2))}, uuid(2), Selection::project(uuid(1))},
        {"the first read of the list", {first, created}, {}, uuid(2), Selection::project(uuid(1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectsPanePresentation::selectionAfterChange(Selection::project(uuid(1)), c.previousOrder,
                                                                 listOf(c.workspaces), c.open),
                  c.expected);
    }
}

TEST(ProjectsPanePresentation, DetailFollowsTheKeptSelection) {
    const auto list = listOf({workspace(1, "A"), deleted(2, 10)}, 1);
    EXPECT_EQ(ProjectsPanePresentation::detail(Selection::invitations(), list), ProjectsPaneDetail::invitations());
    EXPECT_EQ(ProjectsPanePresentation::detail(Selection::recentlyDeleted(), list),
              ProjectsPaneDetail::recentlyDeleted());
    // Project 2 is deleted and has no entry of its own, so detail applies the same fallback as
    // selection and shows project 1. The lookup list.workspace below has no fallback and returns
    // nothing for the same selection.
    EXPECT_EQ(ProjectsPanePresentation::detail(Selection::project(uuid(2)), list),
              ProjectsPaneDetail::project(workspace(1, "A")));
    EXPECT_EQ(list.workspace(Selection::project(uuid(2))), std::nullopt);
}

TEST(ProjectsPanePresentation, StepsClampAndStartAtAnEnd) {
    // The order has four entries: invitations, project 1, project 2 and recently deleted, at
    // positions 0 to 3.
    const auto list = listOf({workspace(1, "A"), workspace(2, "B"), deleted(3, 10)}, 1);
    struct Case {
        std::optional<Selection> from;
        int by;
        Selection expected;
    };
    // Steps stop at the ends and do not wrap: from project 2 at position 2, a step of -5 would
    // reach -3 and stops at 0, and 10 from position 0 stops at 3. With no selection, or one that
    // is not listed such as project 99, a negative step starts at the last entry; zero and
    // positive ones start at the first.
    const std::vector<Case> cases{
        {Selection::invitations(), -1, Selection::invitations()},
        {Selection::recentlyDeleted(), 1, Selection::recentlyDeleted()},
        {std::nullopt, 1, Selection::invitations()},
        {std::nullopt, 0, Selection::invitations()},
        {std::nullopt, -1, Selection::recentlyDeleted()},
        {Selection::project(uuid(99)), -1, Selection::recentlyDeleted()},
        {Selection::project(uuid(1)), 1, Selection::project(uuid(2))},
        {Selection::project(uuid(2)), -5, Selection::invitations()},
        {Selection::invitations(), 10, Selection::recentlyDeleted()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectsPanePresentation::step(c.from, c.by, list), c.expected) << c.by;
    }
}

TEST(ProjectsPanePresentation, PeopleLinesCountOnlyExactPending) {
    auto project = workspace(1, "A");
    project.members.resize(1);
    EXPECT_EQ(ProjectsPanePresentation::peopleLine(project), "Just you");
    EXPECT_EQ(ProjectsPanePresentation::rowSubtitle(project, true), "Open \u00B7 Just you");
    // The status is compared with its case, so "Pending" does not count. This invite stays in the
    // project when the lower-case one is added, which is why the next line of text says 1 pending
    // and not 2.
    project.invites.push_back(invite("Pending"));
    EXPECT_EQ(ProjectsPanePresentation::peopleLine(project), "Just you");
    project.invites.push_back(invite("pending"));
    // A single member reads "Just you" only while nothing is pending; one pending invite switches
    // the text to counts.
    EXPECT_EQ(ProjectsPanePresentation::rowSubtitle(project, false), "1 member, 1 pending");
    project.invites.clear();
    project.members.resize(3);
    EXPECT_EQ(ProjectsPanePresentation::peopleLine(project), "3 members");
    EXPECT_EQ(ProjectsPanePresentation::roleTitle(project), "Member");
}

TEST(ProjectsPanePresentation, ReportsAgentsOnlyForTheFirstProjectOn) {
    auto project = workspace(1, "A");
    std::unordered_map<UUID, AgentReportingState> states{{uuid(50), AgentReportingState::on()},
                                                         {uuid(51), AgentReportingState::unknown()}};
    EXPECT_FALSE(ProjectsPanePresentation::reportsAgents(project, states));
    // The second project is on, but only the first is looked at, and its state is unknown. Moving
    // the id that is on to the front turns the answer to true.
    project.projects.resize(2);
    project.projects[0].id = uuid(51);
    project.projects[1].id = uuid(50);
    EXPECT_FALSE(ProjectsPanePresentation::reportsAgents(project, states));
    project.projects[0].id = uuid(50);
    EXPECT_TRUE(ProjectsPanePresentation::reportsAgents(project, states));
    // An id without an entry in the map counts as not reporting, like a workspace without
    // projects.
    project.projects[0].id = uuid(52);
    EXPECT_FALSE(ProjectsPanePresentation::reportsAgents(project, states));
}

}  // namespace projects_pane_presentation_tests
}  // namespace dovede

// The access rules read over a context built by hand, without a store.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "support/SharedStoreFixture.hpp"

namespace dovede {
namespace workspace_access_policy_tests {

namespace policy = WorkspaceAccessPolicy;
using namespace testing;

// The values a context refers to, with one active project "project.test".
struct Access {
    // Two tasks exist from the start, so an expected set that leaves one out shows a decision by
    // the policy and not a task that is missing.
    WorkspaceSnapshot snapshot = SnapshotBuilder{}.with(item("work.a")).with(item("work.b")).build();
    std::vector<WorkspaceProject> projects = StoreHarness::catalog(ProjectID("project.test")).projects;
    // Must be the ID the catalog above is built with, since the tests change the active project
    // through projects.front().
    ProjectID active{"project.test"};
    std::optional<AuthSession> session = sessionOf(viewerUser, "vee@example.com");
    std::optional<std::string> email = std::string("vee@example.com");
    std::string locale = "en_US";
    // Empty means the active project is local. A test shares it by assigning one binding, whose
    // board mode then decides between the personal and the collective rules.
    std::vector<SharedWorkspaceProjectBinding> bindings;
    // The order of the members matters: tests reach the viewer through members.front() and the
    // teammate through members.back(). The project owner is named as the workspace's owner but is
    // not in the member list, so tests use that account as a holder the listing cannot name.
    std::vector<SharedWorkspace> workspaces = {SharedWorkspace{sharedWorkspaceID,
                                                               "Team",
                                                               projectOwnerUser,
                                                               SharedWorkspaceRole::member,
                                                               at(0),
                                                               at(0),
                                                               {sharedMember(viewerUser, "vee@example.com", "person.viewer"),
                                                                sharedMember(teammateUser, "mate@example.com", "person.mate")},
                                                          {},
                                                          {},
                                                               std::nullopt,
                                                               std::nullopt,
                                                               std::nullopt}};
    TaskResponsibilityState responsibility;
    UnlistedWorkspaceMembers unlisted;

    // Records that the holder has claimed the task and returns the same object, so claims on
    // several tasks can be chained.
    Access& claimed(const std::string& itemID, const UUID& holder) {
        // emplace keeps an entry that is already there, so a second claim on the same task would
        // be ignored. Use one claim for each task in a case.
        responsibility.lifecycles.emplace(
            WorkItemID(itemID),
            TaskResponsibilityState::Lifecycle::active(TaskResponsibility::claimed(holder), WorkStatus::backlog));
        // Set with the claim, so a case that claims nothing keeps the default value of this flag.
        responsibility.didLoadWorkspace = true;
        return *this;
    }

    // Builds a new context on each call, so a test may change the fields and ask again. The last
    // argument is a pointer into this object, so the Access has to outlive the context it returns.
    WorkspaceAccessContext context() const {
        return WorkspaceAccessContext{snapshot, projects, active,     session,        email,
                                      locale,   bindings, workspaces, responsibility, false, &unlisted};
    }
};

// Copies the IDs into an ordered set of strings, so the result of an unordered container compares
// directly with the literals in the cases.
std::set<std::string> raw(const std::unordered_set<WorkItemID>& ids) {
    std::set<std::string> out;
    for (const auto& id : ids) out.insert(id.rawValue);
    return out;
}

TEST(WorkspaceAccessPolicy, ContextOnlyTasksDependOnTheProjectAndTheViewer) {
    struct Case {
        const char* name;
        // Changes a fresh Access in place. An empty body leaves the local project with its two
        // unclaimed tasks.
        std::function<void(Access&)> arrange;
        std::set<std::string> contextOnly;
    };
    const std::vector<Case> cases = {
        {"a local project", [](Access&) {}, {}},
        {"a collective board", [](Access& a) { a.bindings = {sharedBinding(ProjectBoardMode::collective)}; }, {}},
        {"a personal board: what the viewer has not claimed",
         [](Access& a) {
             // The viewer holds work.a and the teammate holds work.b, so work.b alone is expected
             // as context.
             a.bindings = {sharedBinding(ProjectBoardMode::personal)};
             a.claimed("work.a", viewerUser).claimed("work.b", teammateUser);
         },
         {"work.b"}},
        {"a personal board without a viewer",
         [](Access& a) {
             // Work.a is held by the viewer's account, yet without a session nobody matches the
             // holder and both tasks become context. The email stays set, which shows that an
             // address does not stand in for the session.
             a.bindings = {sharedBinding(ProjectBoardMode::personal)};
             a.claimed("work.a", viewerUser);
             a.session.reset();
         },
         {"work.a", "work.b"}},
        {"the introduction: its story tasks that exist",
         [](Access& a) {
             // One story task is added to the snapshot. The completed story task is not, so it
             // must be missing from the result even though the project is the introduction.
             a.projects.front().introductionVersion = 1;
             a.snapshot.workItems.emplace(IntroductionWorkspaceFactory::blockedItemID,
                                          item(IntroductionWorkspaceFactory::blockedItemID.rawValue));
         },
         {IntroductionWorkspaceFactory::blockedItemID.rawValue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Access access;
        c.arrange(access);
        // The whole set is compared first, and the loop below then asks about the tasks one at a
        // time. A rule changed in one of the two functions and not in the other fails here.
        EXPECT_EQ(raw(policy::contextOnlyWorkItemIDs(access.context())), c.contextOnly);
        // The one-task answer agrees, for every task and for one the project lacks.
        std::vector<WorkItemID> ids{WorkItemID("work.absent"), IntroductionWorkspaceFactory::completedItemID};
        for (const auto& entry : access.snapshot.workItems) ids.push_back(entry.first);
        // On the personal board this asks about four IDs: the two absent ones and work.a give
        // false, work.b gives true.
        for (const auto& id : ids) {
            EXPECT_EQ(policy::isContextOnlyWorkItem(access.context(), id), c.contextOnly.contains(id.rawValue))
                << id.rawValue;
        }
    }
}

TEST(WorkspaceAccessPolicy, AContextOnlyTaskIsRefusedWithItsOwnersName) {
    Access access;
    access.projects.front().introductionVersion = 1;
    access.snapshot.workItems.emplace(IntroductionWorkspaceFactory::blockedItemID,
                                      item(IntroductionWorkspaceFactory::blockedItemID.rawValue));
    // The story teammate's name stands in the sentence without isolation marks, unlike a member's
    // name further down.
    EXPECT_EQ(policy::contextWorkItemRefusal(access.context(), IntroductionWorkspaceFactory::blockedItemID),
              "Veze's task is read-only. You can track its progress, but only its owner can edit or move it.");
    // A task that is not context has no refusal at all, which is nullopt and not an empty
    // sentence.
    EXPECT_EQ(policy::contextWorkItemRefusal(access.context(), WorkItemID("work.a")), std::nullopt);

    // On a shared project the holder is named as the member listing names her, isolated; a
    // holder the listing does not name is a teammate.
    Access personal;
    personal.bindings = {sharedBinding(ProjectBoardMode::personal)};
    personal.claimed("work.a", teammateUser).claimed("work.b", projectOwnerUser);
    EXPECT_EQ(policy::contextWorkItemRefusal(personal.context(), WorkItemID("work.a")),
              "\u2068mate\u2069's task is read-only. You can track its progress, but only its owner can edit or move "
              "it.");
    EXPECT_EQ(policy::contextWorkItemRefusal(personal.context(), WorkItemID("work.b")),
              "This teammate task is read-only. You can track its progress, but only its owner can edit or move it.");
}

// A blocked task's owner is named wherever the listing knows the member who holds it: on a
// shared board of either kind, by display name else by the address's name part; never the
// viewer, nobody for a task nobody holds, nor for a holder the listing does not name, nor
// outside a shared project. The introduction's blocked story task is its teammate's.
TEST(WorkspaceAccessPolicy, ABlockedTasksOwnerIsTheMemberWhoHoldsIt) {
    // An empty mode stands for a local project, an empty holder for a task nobody has claimed, and
    // an empty named for an answer of nullopt.
    struct Case {
        const char* name;
        std::optional<ProjectBoardMode> mode;
        std::optional<UUID> holder;
        std::optional<std::string> displayName;
        std::optional<std::string> named;
    };
    const std::vector<Case> cases{
        {"a teammate's task on a personal board", ProjectBoardMode::personal, teammateUser, std::nullopt, "mate"},
        {"a teammate's task on a collective board", ProjectBoardMode::collective, teammateUser, std::nullopt, "mate"},
        {"by her display name", ProjectBoardMode::personal, teammateUser, "  Bea Lind ", "Bea Lind"},
        {"the viewer's own task", ProjectBoardMode::personal, viewerUser, std::nullopt, std::nullopt},
        {"a task nobody holds", ProjectBoardMode::collective, std::nullopt, std::nullopt, std::nullopt},
        {"a holder the listing does not name", ProjectBoardMode::personal, projectOwnerUser, std::nullopt,
         std::nullopt},
        {"a local project", std::nullopt, teammateUser, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Access access;
        if (c.mode) access.bindings = {sharedBinding(*c.mode)};
        if (c.holder) access.claimed("work.a", *c.holder);
        // members.back() is the teammate, the one member whose display name the cases vary. With
        // nullopt the name falls back to the start of her address.
        access.workspaces.front().members.back().displayName = c.displayName;
        EXPECT_EQ(policy::blockerOwnerName(access.context(), WorkItemID("work.a")), c.named);
        // The map must agree with the single answer and hold nothing more: work.b is never
        // claimed, so the size is 1 when work.a has a name and 0 otherwise.
        const auto names = policy::blockerOwnerNames(access.context());
        EXPECT_EQ(names.size(), c.named ? 1u : 0u);
        // at() throws on a missing key, so the entry is read only in the cases that expect one.
        if (c.named) {
            EXPECT_EQ(names.at(WorkItemID("work.a")), *c.named);
        }
    }

    // The introduction is also given a personal board and a claim by a listed teammate. Its own
    // rule wins: the blocked story task is named although it is not in the snapshot, and work.a is
    // not named although the listing knows its holder.
    Access introduction;
    introduction.projects.front().introductionVersion = 1;
    introduction.bindings = {sharedBinding(ProjectBoardMode::personal)};
    introduction.claimed("work.a", teammateUser);
    EXPECT_EQ(policy::blockerOwnerName(introduction.context(), IntroductionWorkspaceFactory::blockedItemID), "Veze");
    EXPECT_EQ(policy::blockerOwnerName(introduction.context(), WorkItemID("work.a")), std::nullopt);
    EXPECT_EQ(policy::blockerOwnerNames(introduction.context()),
              (std::unordered_map<WorkItemID, std::string>{{IntroductionWorkspaceFactory::blockedItemID, "Veze"}}));
}

// Whether a claim on a collective board still counts, by what the member listing knows of
// its claimant.
TEST(WorkspaceAccessPolicy, AClaimantTheListingHasNotSeenYetIsNeverCountedAsDeparted) {
    // An account that is neither a member nor the owner. The optional is dereferenced unchecked,
    // so the literal has to be a valid UUID.
    const UUID newcomer = *UUID::parse("00000000-0000-0000-0000-00000000000d");
    struct Case {
        const char* name;
        UUID claimant;
        // Events named the claimant after the listing was read.
        bool namedSinceTheListing;
        CountedResponsibility counted;
        // nullopt means the viewer may take the task, which is expected where the earlier claim
        // has lapsed.
        std::optional<std::string> takeRefusal;
    };
    const std::vector<Case> cases = {
        {"a listed member", teammateUser, false, CountedResponsibility::claimed(teammateUser),
         "This task has just been taken."},
        {"the owner, whom the member list leaves out", projectOwnerUser, false,
         CountedResponsibility::claimed(projectOwnerUser), "This task has just been taken."},
        {"an account the listing does not name: left", newcomer, false, CountedResponsibility::lapsed(newcomer),
         std::nullopt},
        {"an account events named after the listing", newcomer, true, CountedResponsibility::claimed(newcomer),
         "This task has just been taken."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Access access;
        access.bindings = {sharedBinding(ProjectBoardMode::collective)};
        access.claimed("work.a", c.claimant);
        if (c.namedSinceTheListing) {
            // The note goes into the set the context points at, so it has to be made before the
            // questions below. It is what turns the same newcomer's claim from lapsed into
            // counted.
            EXPECT_TRUE(access.unlisted.note(sharedWorkspaceID, access.workspaces, {c.claimant}));
        }
        EXPECT_EQ(policy::countedResponsibility(access.context(), WorkItemID("work.a")), c.counted);
        EXPECT_EQ(policy::claimRefusal(access.context(), WorkItemID("work.a")), c.takeRefusal);
        // The claimant, not the task's creator or the project owner, is the one who may change it.
        EXPECT_EQ(policy::sharedTaskOwner(access.context(), WorkItemID("work.a")),
                  c.counted.claimantUserID() ? std::optional(c.claimant) : std::optional(projectOwnerUser));
    }
}

// The order of choice is the trimmed display name, then the part of the address before the @, then
// no name for an account outside the member list.
TEST(WorkspaceAccessPolicy, AMemberIsNamedByDisplayNameElseByTheStartOfTheAddress) {
    Access access;
    access.bindings = {sharedBinding(ProjectBoardMode::collective)};
    // members.front() is the viewer. The spaces at both ends must be gone from the name, while the
    // one inside it stays.
    access.workspaces.front().members.front().displayName = "  Vee Ray ";
    EXPECT_EQ(policy::sharedMemberName(access.context(), viewerUser), "Vee Ray");
    EXPECT_EQ(policy::sharedMemberName(access.context(), teammateUser), "mate");
    EXPECT_EQ(policy::sharedMemberName(access.context(), projectOwnerUser), std::nullopt);
    // Outside a shared project nobody is a member.
    access.bindings.clear();
    EXPECT_EQ(policy::sharedMemberName(access.context(), viewerUser), std::nullopt);
}

}  // namespace workspace_access_policy_tests
}  // namespace dovede

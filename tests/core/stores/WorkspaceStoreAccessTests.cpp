/*
 * Builds stores over small snapshots and asks who may edit, move, claim, select or decide what.
 * The rules depend on the project: a local one restricts nothing, the introduction and a personal
 * board turn some tasks into read-only context, and a collective board checks ownership.
 * SharedProject prepares the shared cases, with flags that each take one fact away. Most tests
 * read the answers from store->access(). Some also call the store's refusing methods, which return
 * true on a refusal and leave the sentence in lastError, or look at the label the board puts on
 * the card.
 */
#include <gtest/gtest.h>

#include "support/StoreTestSupport.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede {
namespace workspace_store_access_tests {

using testing::SnapshotBuilder;
using testing::StoreHarness;

// The member list in SharedProject holds the viewer and the teammate. The departed user is absent
// from it, which is what turns a claim of theirs into a lapsed one. The owner is named by the
// workspace itself but has no entry in the list either, so no member name is found for that user.
const UUID viewerUser = *UUID::parse("00000000-0000-0000-0000-00000000000a");
const UUID teammateUser = *UUID::parse("00000000-0000-0000-0000-00000000000b");
const UUID ownerUser = *UUID::parse("00000000-0000-0000-0000-00000000000c");
const UUID departedUser = *UUID::parse("00000000-0000-0000-0000-00000000000d");
const UUID workspaceID = *UUID::parse("00000000-0000-0000-0000-0000000000ff");

// These are compared word for word. The first two differ by whether taking the task is possible: a
// task held by a current member gets the short sentence, while an unclaimed or lapsed one adds the
// advice to take it. The third answers a claim that cannot be judged yet.
const std::string takeIt = "Only this task's owner can change it. Take the task to make it yours.";
const std::string ownerOnly = "Only this task's owner can change it.";
const std::string syncing = "Task responsibility is still syncing. Try again shortly.";

AuthSession sessionOf(const UUID& user, std::string email) {
    return AuthSession{AuthUser{user, std::move(email), std::nullopt, testing::at(0)}, AuthTokens{"a", "r"}};
}

// The same UUID fills both leading identifiers, so a test can look a member up by user alone.
SharedWorkspaceMember member(const UUID& user, std::string email, std::string personID,
                             std::optional<std::string> displayName = std::nullopt) {
    return SharedWorkspaceMember{user, user, std::move(email), std::move(displayName), SharedWorkspaceRole::member,
                                 PersonID(std::move(personID)), testing::at(0)};
}

// The lifecycle is active in the backlog whatever the item's status. For work.done this means that
// only the item in the snapshot says the task is complete.
TaskResponsibilityState::Lifecycle claimedBy(const UUID& user) {
    return TaskResponsibilityState::Lifecycle::active(TaskResponsibility::claimed(user), WorkStatus::backlog);
}

// A shared project "project.test" with the viewer, a teammate and the owner as members,
// and the tasks: mine (claimed by the viewer), theirs (the teammate), free (unclaimed),
// lapsed (claimed by someone who left), done (complete, the teammate's).
struct SharedProject {
    // Declared before the store, so it is destroyed after it; the store is made by this harness
    // and must not outlive it.
    StoreHarness harness;
    std::unique_ptr<WorkspaceStore> store;

    // With signedIn false there is no viewer, with folded false no responsibility state is set,
    // and with membersKnown false the project stays bound to its workspace but nobody's membership
    // can be looked up.
    explicit SharedProject(ProjectBoardMode mode, bool signedIn = true, bool folded = true, bool membersKnown = true) {
        auto configuration = harness.configuration(SnapshotBuilder{}
                                                       .with(testing::item("work.mine"))
                                                       .with(testing::item("work.theirs"))
                                                       .with(testing::item("work.free"))
                                                       .with(testing::item("work.lapsed"))
                                                       .with(testing::item("work.done", WorkStatus::complete))
                                                       .with(testing::person("person.viewer", "Vee"))
                                                       .with(testing::person("person.mate", "Mate"))
                                                       .build());
        // The binding is what makes the project shared, and its mode picks the personal or the
        // collective rules. The viewer's role is plain member, so no owner's rights blur the
        // results.
        configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
            ProjectID("project.test"), workspaceID, workspaceID, "Team", "Test", SharedWorkspaceRole::member, 0, mode)};
        if (membersKnown) {
            // The teammate's display name is padded with spaces on purpose: sharedMemberName and
            // the card are expected to give "Mate Lane" without them.
            configuration.sharedWorkspaces = {SharedWorkspace{
                workspaceID, "Team", ownerUser, SharedWorkspaceRole::member, testing::at(0), testing::at(0),
                {member(viewerUser, "vee@example.com", "person.viewer"),
                 member(teammateUser, "mate@example.com", "person.mate", "  Mate Lane  ")},
                {}, {}, std::nullopt, std::nullopt, std::nullopt}};
        }
        if (signedIn) configuration.loadedSession = sessionOf(viewerUser, "vee@example.com");
        store = harness.make(std::move(configuration));
        // The state goes in through the shared board, so the store has to exist first. A task
        // without an entry here, such as work.unknown in the collective test, has no known
        // responsibility, which is different from being unclaimed.
        if (folded) {
            TaskResponsibilityState state;
            state.lifecycles.emplace(WorkItemID("work.mine"), claimedBy(viewerUser));
            state.lifecycles.emplace(WorkItemID("work.theirs"), claimedBy(teammateUser));
            state.lifecycles.emplace(WorkItemID("work.free"), TaskResponsibilityState::Lifecycle::active(
                                                                  TaskResponsibility::unclaimed(), WorkStatus::backlog));
            state.lifecycles.emplace(WorkItemID("work.lapsed"), claimedBy(departedUser));
            state.lifecycles.emplace(WorkItemID("work.done"), claimedBy(teammateUser));
            state.didLoadWorkspace = true;
            store->sharedBoard().setSharedTaskResponsibilityState(state);
        }
    }
};

// The fixed command identifier is harmless because these edits are only put to ownerOnlyRefusal
// and never dispatched.
WorkspaceCommand textEdit(const std::string& id) {
    return WorkspaceCommand::UpdateWorkItemText{WorkspaceCommandID("command.edit"), WorkItemID(id), "New", ""};
}

// Without a binding there is no ownership to check: the basis is empty, edits are allowed, the
// refusing methods return false without setting an error, and the card has no presentation.
TEST(WorkspaceStoreAccess, ALocalProjectRefusesNothing) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.a")).build());
    EXPECT_TRUE(store->access().contextOnlyWorkItemIDs().empty());
    EXPECT_FALSE(store->access().ownershipBasis());
    EXPECT_TRUE(store->access().mayEditWorkItem(WorkItemID("work.a")));
    EXPECT_FALSE(store->access().ownerOnlyRefusal(textEdit("work.a")));
    EXPECT_FALSE(store->refuseNonOwnerMutation(WorkItemID("work.a")));
    EXPECT_FALSE(store->refuseContextWorkItemMutation(WorkItemID("work.a")));
    EXPECT_FALSE(store->lastError());
    EXPECT_FALSE(store->board().taskCardPresentation(WorkItemID("work.a")));
}

// Only tasks that exist in the snapshot are reported. With version 1 and no choose-printer task
// the set has one entry, not two, and version 2 gives an empty set even though both tasks are
// there. The task work.own never appears in it.
TEST(WorkspaceStoreAccess, TheIntroductionsStoryTasksAreReadOnlyContext) {
    struct Case {
        std::int64_t version;
        bool withChoosePrinter;
        std::vector<std::string> contextOnly;
    };
    for (const Case& c : std::vector<Case>{{1, true, {"work.introduction.choose-printer", "work.introduction.send-to-print"}},
                                           {1, false, {"work.introduction.send-to-print"}},
                                           {2, true, {}}}) {
        SCOPED_TRACE(c.version);
        StoreHarness harness;
        SnapshotBuilder builder;
        builder.with(testing::item("work.introduction.send-to-print")).with(testing::item("work.own"));
        if (c.withChoosePrinter) builder.with(testing::item("work.introduction.choose-printer"));
        auto configuration = harness.configuration(builder.build());
        configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), c.version);
        auto store = harness.make(std::move(configuration));

        std::unordered_set<WorkItemID> expected;
        for (const auto& id : c.contextOnly) expected.insert(WorkItemID(id));
        EXPECT_EQ(store->access().contextOnlyWorkItemIDs(), expected);
        // Version 2 has no context tasks, so the refusals and the card label below apply to
        // version 1 alone.
        if (c.version != 1) continue;

        EXPECT_TRUE(store->refuseContextWorkItemMutation(WorkItemID("work.introduction.send-to-print")));
        EXPECT_EQ(store->lastError(),
                  "Veze's task is read-only. You can track its progress, but only its owner can edit or move it.");
        if (c.withChoosePrinter) {
            // The move goes through dispatch rather than the refusing method, which shows that an
            // ordinary command meets the same barrier. The sentence also differs by task: this one
            // speaks of a teammate, the one above names Veze.
            store->dispatch(WorkspaceCommand::MoveItem{WorkspaceCommandID("command.move"),
                                                       WorkItemID("work.introduction.choose-printer"),
                                                       WorkStatus::inMotion});
            EXPECT_EQ(store->lastError(), "This teammate task is read-only. You can track its progress, but only "
                                          "its owner can edit or move it.");
        }
        const auto card = store->board().taskCardPresentation(WorkItemID("work.introduction.send-to-print"));
        ASSERT_TRUE(card);
        // U+2068 and U+2069 are Unicode's first strong isolate and its closing mark. They keep a
        // name written right to left from reordering the words around it, and they are part of the
        // label, so a comparison without them fails.
        EXPECT_EQ(card->label, "\u2068Veze\u2069's task · Read only");
    }
}

// A task is context unless the viewer holds it. Signed out, nobody is the viewer and all five
// tasks count; signed in, work.mine drops out and four remain, among them the unclaimed, the
// lapsed and the completed one.
TEST(WorkspaceStoreAccess, APersonalBoardShowsTeammatesTasksAsContext) {
    SharedProject signedOut(ProjectBoardMode::personal, false);
    EXPECT_EQ(signedOut.store->access().contextOnlyWorkItemIDs().size(), 5u);

    SharedProject project(ProjectBoardMode::personal);
    EXPECT_EQ(project.store->access().contextOnlyWorkItemIDs(),
              (std::unordered_set<WorkItemID>{WorkItemID("work.theirs"), WorkItemID("work.free"),
                                              WorkItemID("work.lapsed"), WorkItemID("work.done")}));
    // The responsibility state and the members are both present here, so the empty basis comes
    // from the personal mode: ownership checks belong to collective boards.
    EXPECT_FALSE(project.store->access().ownershipBasis());
    EXPECT_TRUE(project.store->access().canTrackContextWorkItem(WorkItemID("work.theirs")));
    EXPECT_FALSE(project.store->access().canTrackContextWorkItem(WorkItemID("work.mine")));
}

// Each row asks the same task three questions: may the viewer edit it, what does an edit get as
// refusal, and what does a claim get. An empty mayEdit means unknown, which lets the edit through
// but holds the claim back.
TEST(WorkspaceStoreAccess, OwnerChecksOnACollectiveBoard) {
    SharedProject project(ProjectBoardMode::collective);
    auto& store = *project.store;
    struct Case {
        std::string item;
        std::optional<bool> mayEdit;
        std::optional<std::string> refusal;
        std::optional<std::string> claimRefusal;
    };
    const std::vector<Case> cases{
        {"work.mine", true, std::nullopt, "This task has just been taken."},
        {"work.theirs", false, ownerOnly, "This task has just been taken."},
        // Nobody holds it and its creator is unknown: the project owner owns it.
        {"work.free", false, takeIt, std::nullopt},
        {"work.lapsed", false, takeIt, std::nullopt},
        {"work.unknown", std::nullopt, std::nullopt, syncing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const WorkItemID id(c.item);
        EXPECT_EQ(store.access().editPermission(id), c.mayEdit);
        EXPECT_EQ(store.access().ownerOnlyRefusal(textEdit(c.item)), c.refusal);
        EXPECT_EQ(store.access().claimRefusal(id), c.claimRefusal);
        // Clears the sentence of the previous row. Without this, work.unknown, which is not
        // refused, would still show the text left by work.lapsed.
        store.setLastError(std::nullopt);
        EXPECT_EQ(store.refuseNonOwnerMutation(id), c.refusal.has_value());
        EXPECT_EQ(store.lastError(), c.refusal);
    }
    // The lapsed state keeps the identifier of the user who left, so it stays distinct from a task
    // nobody ever claimed.
    EXPECT_EQ(store.access().countedResponsibility(WorkItemID("work.lapsed")), CountedResponsibility::lapsed(departedUser));
    EXPECT_EQ(store.access().sharedMemberName(teammateUser), "Mate Lane");
    EXPECT_EQ(store.access().sharedMemberName(ownerUser), std::nullopt);
    // Others' tasks are not context on a collective board; the ownership checks above restrict
    // them instead.
    EXPECT_TRUE(store.access().contextOnlyWorkItemIDs().empty());

    // Deleting several tasks names the refused task whose identifier sorts first; the
    // completed one is not checked.
    const WorkspaceCommand deletion = WorkspaceCommand::DeleteWorkItems{
        WorkspaceCommandID("command.delete"),
        {WorkItemID("work.done"), WorkItemID("work.theirs"), WorkItemID("work.free")}};
    // In identifier order the tasks are work.done, work.free, work.theirs. The first is complete
    // and skipped, so work.free decides and the answer is takeIt, although work.theirs comes
    // earlier in the command and would have given ownerOnly.
    EXPECT_EQ(store.access().ownerOnlyRefusal(deletion), takeIt);

    // A teammate's card carries no action for a member; the viewer's own reads "Yours".
    const auto theirs = store.board().taskCardPresentation(WorkItemID("work.theirs"));
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->label, "\u2068Mate Lane\u2069");
    EXPECT_FALSE(theirs->action);
    EXPECT_EQ(store.board().taskCardPresentation(WorkItemID("work.mine"))->label, "Yours");
}

// An edit is refused only when ownership is known, whereas a claim needs the facts to be there.
// Each half of the test removes one of them: first the responsibility state, then the member list.
TEST(WorkspaceStoreAccess, MissingFactsLetEditsThroughButNotClaims) {
    SharedProject seeded(ProjectBoardMode::collective, true, false);
    EXPECT_FALSE(seeded.store->access().ownershipBasis());
    EXPECT_FALSE(seeded.store->access().ownerOnlyRefusal(textEdit("work.theirs")));
    EXPECT_TRUE(seeded.store->access().collectiveEditPermissions().empty());

    SharedProject unknownMembers(ProjectBoardMode::collective, true, true, false);
    EXPECT_FALSE(unknownMembers.store->access().ownershipBasis());
    EXPECT_TRUE(unknownMembers.store->access().mayEditWorkItem(WorkItemID("work.theirs")));
    // Without the members a claim still counts as held, and the claim waits.
    EXPECT_EQ(unknownMembers.store->access().claimRefusal(WorkItemID("work.theirs")), syncing);
    // With the members known this claim would be free to take. Without them a departed holder
    // cannot be told from a present one, so it waits like the claim on work.theirs.
    EXPECT_EQ(unknownMembers.store->access().claimRefusal(WorkItemID("work.lapsed")), syncing);
}

TEST(WorkspaceStoreAccess, AssumptionDecisionsOnACollectiveBoard) {
    SharedProject project(ProjectBoardMode::collective);
    auto snapshot = project.store->snapshot();
    // std::move is only a cast here; the contents move during the assignment, after made.id has
    // been used to find the entry, so the key is still intact.
    auto add = [&](Assumption made) { snapshot.assumptions[made.id] = std::move(made); };
    // Each assumption isolates one link to the viewer: their person in the third argument, their
    // person in the closing list, no link at all, a task they hold, and a task the teammate holds.
    add(testing::assumption("assumption.mine", 0, PersonID("person.viewer")));
    add(testing::assumption("assumption.tagged", 0, PersonID("person.mate"), {}, {PersonID("person.viewer")}));
    add(testing::assumption("assumption.unlinked", 0, PersonID("person.mate")));
    add(testing::assumption("assumption.onMine", 0, PersonID("person.mate"), {WorkItemID("work.mine")}));
    add(testing::assumption("assumption.onTheirs", 0, PersonID("person.mate"), {WorkItemID("work.theirs")}));
    project.store->setSnapshot(snapshot);

    struct Case {
        std::string id;
        bool mayDecide;
    };
    // Only the unlinked assumption and the one on the teammate's task are closed to the viewer. An
    // identifier that is not in the snapshot is let through, so this check does not report missing
    // assumptions.
    for (const Case& c : std::vector<Case>{{"assumption.mine", true},
                                           {"assumption.tagged", true},
                                           {"assumption.unlinked", false},
                                           {"assumption.onMine", true},
                                           {"assumption.onTheirs", false},
                                           {"assumption.missing", true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(project.store->access().mayDecideAssumption(AssumptionID(c.id)), c.mayDecide);
        const WorkspaceCommand resolve = WorkspaceCommand::ResolveAssumption{
            WorkspaceCommandID("command.resolve"), AssumptionID(c.id), std::nullopt, AssumptionResolutionOutcome::kept, ""};
        // The command check must be the exact opposite of mayDecideAssumption, so that what is
        // offered and what is refused cannot drift apart.
        EXPECT_EQ(project.store->access().ownerOnlyRefusal(resolve).has_value(), !c.mayDecide);
    }

    // In a local project the decision is open without any session or person linked to the
    // assumption.
    StoreHarness local;
    auto store = local.make(SnapshotBuilder{}.with(testing::assumption("assumption.x", 0)).build());
    EXPECT_TRUE(store->access().mayDecideAssumption(AssumptionID("assumption.x")));
}

// The same agent task is tried under both settings: selectable when agent tasks share the board,
// not selectable when they are separated. A missing task is not selectable under either.
TEST(WorkspaceStoreAccess, AgentTasksAreNotSelectableWhenTheyLiveOnTheirOwnSurface) {
    for (bool separates : {true, false}) {
        StoreHarness harness;
        auto configuration = harness.configuration(
            SnapshotBuilder{}.with(testing::item("work.agent")).agentWork("work.agent").build());
        configuration.separatesAgentTasks = separates;
        auto store = harness.make(std::move(configuration));
        EXPECT_EQ(store->access().isHumanSelectable(WorkItemID("work.agent")), !separates);
        EXPECT_FALSE(store->access().isHumanSelectable(WorkItemID("work.missing")));
    }
}

}  // namespace workspace_store_access_tests
}  // namespace dovede

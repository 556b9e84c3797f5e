/*
 * Checks that a change to an agent-worked task in a collective shared project is accepted from the
 * task's owner and refused from another account. Each test builds its own project fixture,
 * dispatches commands to the store, drains the harness queue, then reads the store's last error
 * and the writes recorded by the fake sync. The two tests differ in whose task the command
 * touches, so together they tie the outcome to ownership.
 */
#include <gtest/gtest.h>

#include "support/FakeSharedWorkspaceSync.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede {
namespace agent_task_owner_refusal_tests {

using testing::SnapshotBuilder;
using testing::StoreHarness;

const UUID viewerUser = *UUID::parse("00000000-0000-0000-0000-0000000000a1");
const UUID teammateUser = *UUID::parse("00000000-0000-0000-0000-0000000000b1");
const UUID workspaceID = *UUID::parse("00000000-0000-0000-0000-0000000000f1");

SharedWorkspaceMember member(const UUID& user, std::string email, std::string personID) {
    return SharedWorkspaceMember{user, user, std::move(email), std::nullopt, SharedWorkspaceRole::member,
                                 PersonID(std::move(personID)), testing::at(0)};
}

AgentWorkState agentWork() {
    AgentWorkState work;
    work.executor = AgentExecutor{"agent.1", "Agent", std::string("codex")};
    work.revision = "1";
    return work;
}

// A collective shared project on which agents work on the viewer's task and on a
// teammate's; the teammate's task has an assumption linked to it.
struct EnrolledProject {
    // Members are destroyed in reverse order, so the store goes before the sync and the harness it
    // was built from. Keep the store declared last.
    StoreHarness harness;
    std::shared_ptr<testing::FakeSharedWorkspaceSync> sync = std::make_shared<testing::FakeSharedWorkspaceSync>();
    std::unique_ptr<WorkspaceStore> store;

    EnrolledProject() {
        Assumption assumption;
        assumption.id = AssumptionID("assumption.theirs");
        assumption.title = "It scales";
        // This link is the only route from the assumption to the teammate's task, and the comment
        // command below names just the assumption.
        assumption.linkedWorkItemIDs = {WorkItemID("work.theirs")};
        WorkspaceSnapshot snapshot = SnapshotBuilder{}
                                         .with(testing::item("work.mine"))
                                         .with(testing::item("work.theirs"))
                                         .with(testing::person("person.viewer", "Vee"))
                                         .build();
        // Additions to the snapshot have to come before it is moved into the configuration below.
        snapshot.assumptions.emplace(assumption.id, assumption);
        snapshot.agentWorkByItemID.emplace(WorkItemID("work.mine"), agentWork());
        snapshot.agentWorkByItemID.emplace(WorkItemID("work.theirs"), agentWork());
        auto configuration = harness.configuration(std::move(snapshot));
        configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
            ProjectID("project.test"), workspaceID, workspaceID, "Team", "Test", SharedWorkspaceRole::member, 0,
            ProjectBoardMode::collective)};
        configuration.sharedWorkspaces = {SharedWorkspace{
            workspaceID, "Team", teammateUser, SharedWorkspaceRole::member, testing::at(0), testing::at(0),
            {member(viewerUser, "vee@example.com", "person.viewer"), member(teammateUser, "mate@example.com", "person.mate")},
            {}, {}, std::nullopt, std::nullopt, std::nullopt}};
        // Signing in as viewerUser makes work.mine the account's own task and work.theirs someone
        // else's.
        configuration.loadedSession =
            AuthSession{AuthUser{viewerUser, "vee@example.com", std::nullopt, testing::at(0)}, AuthTokens{"a", "r"}};
        // The fixture keeps its own pointer to the same fake, which lets a test inspect the writes
        // after dispatching.
        configuration.sharedSync = sync;
        store = harness.make(std::move(configuration));
        TaskResponsibilityState state;
        // Gives work.mine to the user ending in a1 and work.theirs to the one ending in b1, both
        // active and in the backlog.
        for (const auto& [id, owner] : {std::pair{"work.mine", viewerUser}, std::pair{"work.theirs", teammateUser}}) {
            state.lifecycles.emplace(WorkItemID(id), TaskResponsibilityState::Lifecycle::active(
                                                         TaskResponsibility::claimed(owner), WorkStatus::backlog));
        }
        state.didLoadWorkspace = true;
        // Goes through the store's shared board, so it can only happen once the store exists.
        store->sharedBoard().setSharedTaskResponsibilityState(state);
    }
};

TEST(AgentTaskOwnerRefusal, AChangeToAnotherAccountsAgentTaskIsRefusedBeforeAnythingIsWritten) {
    EnrolledProject project;
    // Each command reaches work.theirs differently: by its own ID, through the linked assumption,
    // and as the second task of a link whose first is the viewer's own.
    const std::vector<WorkspaceCommand> refused{
        WorkspaceCommand::UpdateWorkItemText{WorkspaceCommandID("command.edit"), WorkItemID("work.theirs"), "New", ""},
        // Commenting is no owner's privilege elsewhere; on an agent task it is.
        WorkspaceCommand::CommentOnAssumption{WorkspaceCommandID("command.comment"), AssumptionID("assumption.theirs"),
                                              std::nullopt, "Why?"},
        WorkspaceCommand::LinkUnblockingTask{WorkspaceCommandID("command.link"), WorkItemID("work.mine"),
                                             WorkItemID("work.theirs")},
    };
    for (const auto& command : refused) {
        SCOPED_TRACE(std::string(rawValue(command.kind())));
        // Clears the previous round's message, which would otherwise satisfy the check even if
        // this command raised no error.
        project.store->setLastError(std::nullopt);
        project.store->dispatch(command);
        project.harness.queue.runUntilIdle();
        EXPECT_EQ(project.store->lastError(), "Only this task's owner can change it.");
    }
    // Checked after the loop, so one write from any of the three commands fails the test.
    EXPECT_TRUE(project.sync->writes.empty());
}

TEST(AgentTaskOwnerRefusal, TheOwnersOwnChangeGoesThrough) {
    EnrolledProject project;
    project.store->dispatch(
        WorkspaceCommand::UpdateWorkItemText{WorkspaceCommandID("command.edit"), WorkItemID("work.mine"), "New", ""});
    project.harness.queue.runUntilIdle();
    EXPECT_FALSE(project.store->lastError());
    // Asserted rather than expected, because the next line indexes the first write.
    ASSERT_EQ(project.sync->writes.size(), 1u);
    EXPECT_EQ(project.sync->writes[0].command.id(), WorkspaceCommandID("command.edit"));
}

}  // namespace agent_task_owner_refusal_tests
}  // namespace dovede

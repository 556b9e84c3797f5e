#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/TaskRunning.hpp"

// Choosing another project while an edit of a shared task is typed but not sent, with two
// accounts' stores over HTTP against the development server in this process: the edit
// goes out before the other project opens, the switch gives up waiting at the leave
// limit when the server cannot be reached, and a switch still waiting when the account
// changes never runs in the next account.
namespace dovede {
namespace project_switch_sending_edits_tests {

using testing::Device;

// Runs HTTP transfers at once, or, while holding, keeps them unstarted: a server that does
// not answer, without any real time passing.
struct HoldingExecutor final : BackgroundExecutor {
    BackgroundExecutor& inner;
    bool holding = false;
    std::vector<Closure> held;

    explicit HoldingExecutor(BackgroundExecutor& runner) : inner(runner) {}
    void submit(Closure work) override {
        if (holding) {
            held.push_back(std::move(work));
        } else {
            inner.submit(std::move(work));
        }
    }
    // The server answers again: the held transfers run.
    void release() {
        holding = false;
        auto waiting = std::move(held);
        held.clear();
        for (auto& work : waiting) inner.submit(std::move(work));
    }
};

struct Switching : testing::SharedDeviceHarness {
    AuthSession deeAccount = signUp("dee@example.com");
    AuthSession boAccount = signUp("bo@example.com");

    // A collective project of Dee's, shared with Bo, who has accepted it; its local id.
    ProjectID shareWithBo(Device& dee, Device& bo, const std::string& name) {
        EXPECT_EQ(run(dee->sharing().createAndShareProject(name, ProjectBoardMode::collective, std::nullopt)),
                  std::nullopt);
        const auto binding = dee->activeSharedProjectBinding();
        EXPECT_TRUE(binding);
        EXPECT_EQ(run(dee->sharing().inviteToWorkspace(binding->workspaceID, "bo@example.com")), std::nullopt);
        const auto pending = run(bo->signedInAccount().sharedAPIClient()->listPendingInvites(boAccount.tokens.accessToken));
        EXPECT_TRUE(pending && pending->size() == 1u);
        EXPECT_EQ(run(bo->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
        return dee->activeProjectID();
    }

    // A device like `open`'s whose workspace client's transfers go through `transfers`.
    Device openHolding(const AuthSession& account, const std::filesystem::path& root, HoldingExecutor& transfers) {
        Device device;
        device.sync = std::make_shared<SharedWorkspaceSyncClient>(queue, SharedWorkspaceSyncClient::Hooks{}, LogSink{});
        device.store = makeStore([&](WorkspaceStore::Configuration& configuration) {
            configuration.sharedSync = device.sync;
            configuration.runtimePathsResolver =
                [root](const std::string& key) -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
                return WorkspaceRuntimePaths(root / key);
            };
            configuration.sharedAPIClientFactory = [this, &transfers](const std::string& baseURL) {
                return std::shared_ptr<SharedWorkspaceAPIClienting>(
                    std::make_shared<SharedWorkspaceAPIClient>(baseURL, transport, transfers, queue));
            };
        });
        device.sync->attach(sharedSyncPorts(*device.store));
        device.store->sync().setSyncLogSink(LogSink{});
        device.store->loadWorkspace(account, server.server->baseURL(),
                                    [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; });
        settle();
        return device;
    }

    std::string titleOnBoard(const Device& device, const WorkItemID& itemID) const {
        const auto found = device->snapshot().workItems.find(itemID);
        return found == device->snapshot().workItems.end() ? std::string() : found->second.title.str();
    }
};

// Dee's shared "Launch" with one task Bo has seen, and a local "Notes"; Launch is open.
struct LaunchAndNotes {
    Switching& wire;
    HoldingExecutor transfers;
    Device dee;
    Device bo;
    ProjectID launch;
    ProjectID notes;
    WorkItemID brief;

    explicit LaunchAndNotes(Switching& harness)
        : wire(harness),
          transfers(harness.executor),
          dee(harness.openHolding(harness.deeAccount, harness.folder / "dee-laptop", transfers)),
          bo(harness.open(harness.boAccount, harness.folder / "bo-laptop")) {
        launch = wire.shareWithBo(dee, bo, "Launch");
        brief = *wire.run(dee->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
        wire.catchUp(bo);
        notes = *dee->projects().createProject("Notes", false);
        dee->projects().switchProject(launch);
        wire.settle();
    }
};

TEST(ProjectSwitchSendingEdits, TheTypedEditReachesTheOtherAccountBeforeTheOtherProjectOpens) {
    Switching wire;
    LaunchAndNotes scene(wire);
    ASSERT_EQ(wire.titleOnBoard(scene.bo, scene.brief), "Write the brief");
    scene.dee->sharedBoard().sharedEditSession().stageSharedText(scene.brief, "Write the brief by Friday", "");
    ASSERT_TRUE(scene.dee->sharedBoard().sharedEditSession().hasUnsentSharedEdits());

    ASSERT_TRUE(testing::runToEnd(scene.dee->sharedBoard().sharedEditSession().switchProjectSendingEdits(
                                      scene.notes, SharedEditSession::leaveWaitLimit),
                                  wire.queue));
    EXPECT_EQ(scene.dee->activeProjectID(), scene.notes);
    EXPECT_TRUE(scene.dee->sharedBoard().sharedEdits().empty());

    wire.catchUp(scene.bo);
    EXPECT_EQ(wire.titleOnBoard(scene.bo, scene.brief), "Write the brief by Friday");
}

TEST(ProjectSwitchSendingEdits, WithTheServerNotAnsweringTheSwitchWaitsForTheLimitAndKeepsTheText) {
    Switching wire;
    LaunchAndNotes scene(wire);
    scene.dee->sharedBoard().sharedEditSession().stageSharedText(scene.brief, "Typed while offline", "");
    scene.transfers.holding = true;

    bool finished = false;
    auto request =
        scene.dee->sharedBoard().sharedEditSession().switchProjectSendingEdits(scene.notes, SharedEditSession::leaveWaitLimit);
    request.start([&] { finished = true; });
    wire.queue.runUntilIdle();
    ASSERT_FALSE(scene.transfers.held.empty());
    wire.scheduler.advance(SharedEditSession::leaveWaitLimit - 0.5, wire.queue);
    EXPECT_FALSE(finished);
    EXPECT_EQ(scene.dee->activeProjectID(), scene.launch);

    wire.scheduler.advance(1, wire.queue);
    EXPECT_TRUE(finished);
    EXPECT_EQ(scene.dee->activeProjectID(), scene.notes);

    // The typing is kept, and reaches Bo once the server answers.
    const auto kept = scene.dee->sharedBoard().sharedEdits().find(scene.brief);
    ASSERT_NE(kept, scene.dee->sharedBoard().sharedEdits().end());
    ASSERT_TRUE(kept->second.text);
    EXPECT_EQ(kept->second.text->title, "Typed while offline");
    scene.transfers.release();
    wire.settle();
    wire.catchUp(scene.bo);
    EXPECT_EQ(wire.titleOnBoard(scene.bo, scene.brief), "Typed while offline");
}

TEST(ProjectSwitchSendingEdits, WithTheServerGoneTheSwitchGoesAheadAndTheTextIsKept) {
    Switching wire;
    LaunchAndNotes scene(wire);
    scene.dee->sharedBoard().sharedEditSession().stageSharedText(scene.brief, "Typed while offline", "");
    wire.server.server.reset();

    // A refused connection ends the write at once: nothing is left to wait for.
    ASSERT_TRUE(testing::runToEnd(scene.dee->sharedBoard().sharedEditSession().switchProjectSendingEdits(
                                      scene.notes, SharedEditSession::leaveWaitLimit),
                                  wire.queue));
    EXPECT_EQ(scene.dee->activeProjectID(), scene.notes);
    const auto kept = scene.dee->sharedBoard().sharedEdits().find(scene.brief);
    ASSERT_NE(kept, scene.dee->sharedBoard().sharedEdits().end());
    ASSERT_TRUE(kept->second.text);
    EXPECT_EQ(kept->second.text->title, "Typed while offline");
}

TEST(ProjectSwitchSendingEdits, ASwitchWaitingWhenTheAccountChangesNeverRunsInTheNextAccount) {
    Switching wire;
    // Both accounts on one computer: a shared project has the same local id in each.
    HoldingExecutor transfers(wire.executor);
    Device dee = wire.openHolding(wire.deeAccount, wire.folder / "laptop", transfers);
    Device bo = wire.open(wire.boAccount, wire.folder / "laptop");
    const ProjectID launch = wire.shareWithBo(dee, bo, "Launch");
    const auto brief = *wire.run(dee->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
    const ProjectID roadmap = wire.shareWithBo(dee, bo, "Roadmap");
    wire.settle();
    wire.scheduler.advance(60, wire.queue);
    bo->projects().switchProject(launch);
    dee->projects().switchProject(launch);
    wire.settle();
    bo.store.reset();

    dee->sharedBoard().sharedEditSession().stageSharedText(brief, "Typed by Dee", "");
    transfers.holding = true;
    bool finished = false;
    auto request = dee->sharedBoard().sharedEditSession().switchProjectSendingEdits(roadmap, SharedEditSession::leaveWaitLimit);
    request.start([&] { finished = true; });
    wire.queue.runUntilIdle();
    ASSERT_FALSE(finished);

    // Dee signs out and Bo signs in on the same store while the switch waits.
    dee->loadWorkspace(wire.boAccount, wire.server.server->baseURL(), {});
    wire.queue.runUntilIdle();
    ASSERT_EQ(dee->signedInAccount().loadedSession()->user.id, wire.boAccount.user.id);
    ASSERT_EQ(dee->activeProjectID(), launch);

    wire.scheduler.advance(SharedEditSession::leaveWaitLimit + 1, wire.queue);
    EXPECT_TRUE(finished);
    EXPECT_EQ(dee->activeProjectID(), launch);
}

}  // namespace project_switch_sending_edits_tests
}  // namespace dovede

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/inspector/KeptInspectorDrafts.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/KeptInspectorDraftsKeeper.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StrandedSharedWrites.hpp"
#include "devserver/FaultScript.hpp"
#include "support/SharedDeviceHarness.hpp"

// A comment the server has not taken yet, over HTTP against the development server in this
// process, when its project's binding ends or the session cannot be renewed: it is never left
// owed for good, nor handed back while it may still pass.
namespace dovede {
namespace stranded_owed_writes_server_tests {

using testing::Device;

const std::string busy = "This shared project is busy with other changes. Try again shortly.";

// cara's shared project "Launch" with a task and an assumption on it, and bob, a member
// who accepted her invitation, with it open.
struct Launch : testing::SharedDeviceHarness {
    AuthSession cara = signUp("cara@example.com");
    Device caraLaptop = open(cara, folder / "cara-laptop");
    AuthSession bob = signUp("bob@example.org");
    Device bobLaptop = open(bob, folder / "bob-laptop");
    SharedWorkspaceProjectBinding shared;
    AssumptionID printer{"missing"};

    Launch() : testing::SharedDeviceHarness([](devserver::DevServerOptions& options) { options.testFaults = true; }) {
        EXPECT_EQ(run(caraLaptop->sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)),
                  std::nullopt);
        shared = *caraLaptop->activeSharedProjectBinding();
        const auto poster = run(caraLaptop->editing().createWorkItemAndWait("Print the poster", "", WorkStatus::backlog, ""));
        EXPECT_TRUE(poster);
        if (poster) {
            EXPECT_TRUE(caraLaptop->assumptions().raiseOnTask("The printer keeps Friday", *poster, {}));
        }
        settle();
        for (const auto& [id, assumption] : caraLaptop->snapshot().assumptions) {
            if (assumption.title == "The printer keeps Friday") printer = id;
        }
        EXPECT_EQ(run(caraLaptop->sharing().inviteToWorkspace(shared.workspaceID, bob.user.email)), std::nullopt);
        const auto pending = run(servicesOf(*bobLaptop).account.sharedAPIClient()->listPendingInvites(bob.tokens.accessToken));
        EXPECT_TRUE(pending && pending->size() == 1u);
        if (pending && !pending->empty()) {
            EXPECT_EQ(run(bobLaptop->sharing().acceptSharedInvite(pending->front())),
                      InvitationAcceptOutcome::accepted(true));
        }
        catchUp(bobLaptop);
    }

    SharedEditSession& edits(Device& device) { return device->sharedBoard().sharedEditSession(); }

    // Every append to the project answered 503 until the faults are cleared.
    void busyForAppends() {
        devserver::Fault fault;
        fault.times = 100000;
        fault.method = "POST";
        fault.pathPrefix = "/api/v1/workspaces/" + shared.workspaceID.lowercaseString() + "/projects/" +
                           shared.serverProjectID.lowercaseString() + "/events";
        fault.status = 503;
        fault.code = "server_busy";
        fault.message = busy;
        fault.retryAfter = "1";
        server.server->faults()->add(fault);
    }

    // How many events of the command the server holds (read as cara, while it is there). A
    // member's first write also carries her person onto the board, under the same command:
    // that one is not the command's own.
    std::size_t serverEventsOf(const WorkspaceCommandID& commandID) {
        const auto listed = run(servicesOf(*caraLaptop).account.sharedAPIClient()->listEvents(
            shared.workspaceID, shared.serverProjectID, 0, cara.tokens.accessToken));
        if (!listed) return 0;
        return static_cast<std::size_t>(std::ranges::count_if(*listed, [&](const SharedWorkspaceEventEnvelope& envelope) {
            return envelope.commandID == commandID && envelope.eventType != "personUpserted";
        }));
    }

    // bob's heads-up view showing the assumption: at every change of the store it takes
    // back into its editor what was handed back for it there, as the window does. The
    // editor is that of the project open, and goes with it.
    WorkspaceStoreSubscription headsUpTakingBackInto(std::optional<std::string>& editor) {
        return bobLaptop->subscribe([this, &editor](const WorkspaceStoreFieldSet&) {
            if (auto text = bobLaptop->assumptions().takeReturnedText(printer)) editor = std::move(text);
        });
    }
};

// bob's comment is owed (the server busy) when cara deletes the project. Whether bob's
// window hears of it while it runs or at its next start, the comment is handed back with
// the reason, shown where he can see it (Settings › Projects: the project can no longer be
// opened), with his text to copy; it is never sent and never owed again.
TEST(StrandedOwedWritesServer, ACommentOwedWhenTheWorkspaceIsDeletedIsHandedBackWhereThePersonIs) {
    enum class Heard { byPoll, byRefresh, byRetry, atNextStart };
    for (const Heard heard : {Heard::byPoll, Heard::byRefresh, Heard::byRetry, Heard::atNextStart}) {
        SCOPED_TRACE(heard == Heard::byPoll      ? "heard of live, by the window's poll"
                     : heard == Heard::byRefresh ? "heard of live, by the refresh of the workspaces"
                     : heard == Heard::byRetry   ? "heard of live, by the owed write's own retry"
                                                 : "heard of at the next start");
        const bool restart = heard == Heard::atNextStart;
        Launch wire;
        ASSERT_NE(wire.printer, AssumptionID("missing"));
        ASSERT_EQ(wire.bobLaptop->activeProjectID(), wire.shared.localProjectID);
        // bob's Varid Ez shows the assumption he comments on.
        std::optional<std::string> inEditor;
        WorkspaceStoreSubscription watching = wire.headsUpTakingBackInto(inEditor);
        const std::string typed = "Friday works if we send it by noon";
        wire.busyForAppends();
        wire.bobLaptop->assumptions().commentOnAssumption(wire.printer, typed);
        wire.queue.runUntilIdle();
        ASSERT_EQ(wire.edits(wire.bobLaptop).owedTypedWrites().size(), 1u);
        const WorkspaceCommand owed = wire.edits(wire.bobLaptop).owedTypedWrites().front().command;

        if (restart) {
            // bob quits with it owed; cara deletes the project meanwhile.
            wire.edits(wire.bobLaptop).keepSharedEdits();
            watching.cancel();
            wire.bobLaptop.store.reset();
            wire.settle();
        }
        EXPECT_EQ(wire.serverEventsOf(owed.id()), 0u);
        ASSERT_TRUE(wire.run(wire.caraLaptop->projects().deleteSharedProject(wire.shared.localProjectID)));
        wire.server.server->faults()->clear();
        if (restart) {
            wire.bobLaptop = wire.open(wire.bob, wire.folder / "bob-laptop");
            watching = wire.headsUpTakingBackInto(inEditor);
        } else if (heard == Heard::byPoll) {
            // The window's tick polls the open board and hears that it is gone.
            wire.run(wire.bobLaptop->sync().pollActiveSharedProjectDelta());
        } else if (heard == Heard::byRefresh) {
            // The window's refresh of the workspace list hears it first.
            EXPECT_TRUE(runToEnd(servicesOf(*wire.bobLaptop).account.sharedSync()->refreshSharedWorkspaceState(),
                                 wire.queue));
        }
        // Otherwise the owed write's next round reaches the server first, and the window's
        // poll hears of it after.
        wire.settle();
        if (heard == Heard::byRetry) wire.run(wire.bobLaptop->sync().pollActiveSharedProjectDelta());

        auto& edits = wire.edits(wire.bobLaptop);
        EXPECT_TRUE(edits.owedTypedWrites().empty());
        EXPECT_NE(wire.bobLaptop->activeProjectID(), wire.shared.localProjectID);
        // Never taken into the editor of the project being left: it would go with it.
        EXPECT_EQ(inEditor, std::nullopt);
        ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
        const SharedEditHandBack& back = edits.sharedEditHandBacks().front();
        EXPECT_EQ(back.copyableText(), typed);
        EXPECT_NE(back.message.find("deleted"), std::string::npos) << back.message;
        // Shown in Settings › Projects, named by its project.
        const auto stranded = wire.bobLaptop->projects().strandedHandBacks();
        ASSERT_EQ(stranded.size(), 1u);
        EXPECT_EQ(stranded.front().userText, typed);
        EXPECT_NE(stranded.front().headline.find("Launch"), std::string::npos) << stranded.front().headline;
        // Kept across a further restart until bob dismisses it.
        const auto kept = KeptSharedEditsStore(
                              servicesOf(*wire.bobLaptop).folder.runtimePaths()->keptSharedEditsURL())
                              .load();
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->owedWrites.empty());
        ASSERT_EQ(kept->handBacks.size(), 1u);
        EXPECT_EQ(kept->handBacks.front().copyableText(), typed);
        // And never sent.
        wire.settle();
        EXPECT_EQ(wire.serverEventsOf(owed.id()), 0u);
    }
}

// bob leaves the project himself while his comment is owed: it is handed back with why,
// where he is then (Settings › Projects), never into the editor of the project he left.
TEST(StrandedOwedWritesServer, ACommentOwedWhenThePersonLeavesIsHandedBackWhereThePersonIs) {
    Launch wire;
    ASSERT_NE(wire.printer, AssumptionID("missing"));
    ASSERT_EQ(wire.bobLaptop->activeProjectID(), wire.shared.localProjectID);
    std::optional<std::string> inEditor;
    const WorkspaceStoreSubscription watching = wire.headsUpTakingBackInto(inEditor);
    const std::string typed = "Friday works if we send it by noon";
    wire.busyForAppends();
    wire.bobLaptop->assumptions().commentOnAssumption(wire.printer, typed);
    wire.queue.runUntilIdle();
    auto& edits = wire.edits(wire.bobLaptop);
    ASSERT_EQ(edits.owedTypedWrites().size(), 1u);
    const WorkspaceCommand owed = edits.owedTypedWrites().front().command;

    ASSERT_TRUE(wire.run(wire.bobLaptop->projects().leaveSharedProject(wire.shared.localProjectID)));
    wire.server.server->faults()->clear();
    wire.settle();

    EXPECT_EQ(inEditor, std::nullopt);
    EXPECT_TRUE(edits.owedTypedWrites().empty());
    EXPECT_NE(wire.bobLaptop->activeProjectID(), wire.shared.localProjectID);
    ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
    EXPECT_EQ(edits.sharedEditHandBacks().front().copyableText(), typed);
    EXPECT_EQ(edits.sharedEditHandBacks().front().message, StrandedSharedWrites::leftSentence);
    const auto stranded = wire.bobLaptop->projects().strandedHandBacks();
    ASSERT_EQ(stranded.size(), 1u);
    EXPECT_EQ(stranded.front().userText, typed);
    const auto kept =
        KeptSharedEditsStore(servicesOf(*wire.bobLaptop).folder.runtimePaths()->keptSharedEditsURL()).load();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->handBacks.size(), 1u);
    EXPECT_EQ(kept->handBacks.front().copyableText(), typed);
    EXPECT_EQ(wire.serverEventsOf(owed.id()), 0u);
}

// bob has typing in the task inspector not sent yet (a new task's title and summary, and an
// assumption row under a task) when cara deletes the project: once his window hears of it,
// each text is handed back with the reason in Settings › Projects, not dropped with the
// project's drafts.
TEST(StrandedOwedWritesServer, InspectorTypingNotSentWhenTheWorkspaceIsDeletedIsHandedBack) {
    Launch wire;
    ASSERT_NE(wire.printer, AssumptionID("missing"));
    const ProjectID project = wire.shared.localProjectID;
    ASSERT_EQ(wire.bobLaptop->activeProjectID(), project);
    const WorkItemID poster = wire.bobLaptop->snapshot().assumptions.at(wire.printer).linkedWorkItemIDs.front();
    auto& kept = wire.bobLaptop->selection().keptInspectorDrafts();
    KeptInspectorDrafts::Composer composer;
    composer.title = "Book the van";
    composer.summary = "Two days, from the depot";
    kept.keepComposer(project, composer);
    DraftAssumption row;
    row.title = "The depot opens at eight";
    kept.keepAssumptionRows(project, poster, {row});

    ASSERT_TRUE(wire.run(wire.caraLaptop->projects().deleteSharedProject(project)));
    wire.run(wire.bobLaptop->sync().pollActiveSharedProjectDelta());
    wire.settle();

    EXPECT_NE(wire.bobLaptop->activeProjectID(), project);
    std::vector<std::string> texts;
    for (const auto& notice : wire.bobLaptop->projects().strandedHandBacks()) texts.push_back(notice.userText);
    EXPECT_EQ(texts, (std::vector<std::string>{"Book the van\n\nTwo days, from the depot", "The depot opens at eight"}));
    for (const auto& back : wire.edits(wire.bobLaptop).sharedEditHandBacks()) {
        EXPECT_EQ(back.message, StrandedSharedWrites::deletedSentence);
    }
    // The inspector notes the same typing once more as the project goes, and the drafts are
    // read again (as at the next start): still shown once.
    kept.keepComposer(project, composer);
    wire.bobLaptop->selection().restoreKeptInspectorDrafts();
    wire.settle();
    EXPECT_EQ(wire.bobLaptop->projects().strandedHandBacks().size(), 2u);
    // Kept across quitting like any hand-back.
    const auto file =
        KeptSharedEditsStore(servicesOf(*wire.bobLaptop).folder.runtimePaths()->keptSharedEditsURL()).load();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->handBacks.size(), 2u);
}

// The access token is due for renewal while the network is down: the comment is kept owed
// (not handed back as refused) and lands once the network is back.
TEST(StrandedOwedWritesServer, ACommentTypedWhileTheSessionCannotBeRenewedLandsOnceTheNetworkIsBack) {
    Launch wire;
    ASSERT_NE(wire.printer, AssumptionID("missing"));
    auto offline = std::make_shared<bool>(false);
    const AuthSession bob = wire.bob;
    wire.bobLaptop.store.reset();
    wire.settle();
    wire.bobLaptop = wire.open(bob, wire.folder / "bob-laptop",
                               [offline, bob]() -> Task<std::expected<AuthSession, AuthError>> {
                                   if (*offline) co_return std::unexpected(AuthError::transport("The network is down."));
                                   co_return bob;
                               });
    wire.catchUp(wire.bobLaptop);
    ASSERT_EQ(wire.bobLaptop->activeProjectID(), wire.shared.localProjectID);

    *offline = true;
    const std::string typed = "Typed on the train";
    wire.bobLaptop->assumptions().commentOnAssumption(wire.printer, typed);
    wire.queue.runUntilIdle();
    auto& edits = wire.edits(wire.bobLaptop);
    EXPECT_TRUE(edits.sharedEditHandBacks().empty()) << edits.sharedEditHandBacks().front().message;
    ASSERT_EQ(edits.owedTypedWrites().size(), 1u);
    const WorkspaceCommand owed = edits.owedTypedWrites().front().command;
    // Rounds while the network stays down keep it owed.
    wire.settle();
    EXPECT_EQ(edits.owedTypedWrites().size(), 1u);
    EXPECT_TRUE(edits.sharedEditHandBacks().empty());
    EXPECT_EQ(wire.serverEventsOf(owed.id()), 0u);

    *offline = false;
    wire.settle();
    EXPECT_TRUE(edits.owedTypedWrites().empty());
    EXPECT_TRUE(edits.sharedEditHandBacks().empty());
    EXPECT_EQ(wire.serverEventsOf(owed.id()), 1u);
}

}  // namespace stranded_owed_writes_server_tests
}  // namespace dovede

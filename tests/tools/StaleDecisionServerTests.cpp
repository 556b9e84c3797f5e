#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/services/workspaceapi/SharedWorkspacesClienting.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/SyncDriverProcess.hpp"
#include "support/TestedPrograms.hpp"

// Two teammates decide one assumption, or hand one blocker on, in the same second, each
// through the application's own store over HTTP against the development server in this
// process: the later decision, made on the board before the first, is handed back with who
// came first, never stored over it; a write refused as stale for anything else is sent
// again as before.
namespace dovede {
namespace stale_decision_server_tests {

using testing::Device;
using Json = nlohmann::json;

constexpr std::string_view bobsNote = "Counted them this morning: forty";
constexpr std::string_view annsReason = "Only thirty are usable, ten are broken";

// Cara's shared project: a task, and an assumption on it tagged for Ann and Bob, whose
// boards both show it, as it was raised.
struct Poster : testing::SharedDeviceHarness {
    AuthSession cara = signUp("cara@example.com");
    AuthSession ann = signUp("ann@example.com");
    AuthSession bob = signUp("bob@example.com");
    Device caraLaptop = open(cara, folder / "cara-laptop");
    std::optional<Device> annLaptop;
    std::optional<Device> bobLaptop;
    SharedWorkspaceProjectBinding shared;
    WorkItemID poster{"missing"};
    AssumptionID printer{"missing"};
    PersonID annPerson{"missing"};
    PersonID bobPerson{"missing"};

    Poster() {
        EXPECT_EQ(run(caraLaptop->sharing().createAndShareProject("Poster", ProjectBoardMode::personal, std::nullopt)),
                  std::nullopt);
        shared = *caraLaptop->activeSharedProjectBinding();
        poster = run(caraLaptop->editing().createWorkItemAndWait("Print the poster", "", WorkStatus::backlog, ""))
                     .value_or(WorkItemID("missing"));
        annLaptop = join(ann, "ann-laptop");
        bobLaptop = join(bob, "bob-laptop");
        EXPECT_TRUE(runToEnd(servicesOf(*caraLaptop).account.sharedSync()->refreshSharedWorkspaceState(), queue));
        settle();
        for (const auto& member : caraLaptop->access().activeSharedMembers()) {
            if (member.userID == ann.user.id) annPerson = member.personID;
            if (member.userID == bob.user.id) bobPerson = member.personID;
        }
        EXPECT_TRUE(caraLaptop->assumptions().raiseOnTask("The printer keeps Friday", poster, {annPerson, bobPerson}));
        settle();
        for (const auto& [id, assumption] : caraLaptop->snapshot().assumptions) {
            if (assumption.title == "The printer keeps Friday") printer = id;
        }
        catchUp(*annLaptop);
        catchUp(*bobLaptop);
    }

    Device join(const AuthSession& member, const std::string& place) {
        EXPECT_EQ(run(caraLaptop->sharing().inviteToWorkspace(shared.workspaceID, member.user.email)), std::nullopt);
        Device device = open(member, folder / place);
        const auto pending =
            run(servicesOf(*device).account.sharedAPIClient()->listPendingInvites(member.tokens.accessToken));
        EXPECT_TRUE(pending && pending->size() == 1u);
        if (pending && !pending->empty()) {
            EXPECT_EQ(run(device->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
        }
        catchUp(device);
        return device;
    }

    SharedEditSession& edits(Device& device) { return device->sharedBoard().sharedEditSession(); }

    // The events the server holds, oldest first.
    std::vector<SharedWorkspaceEventEnvelope> serverEvents() {
        const auto listed = run(servicesOf(*caraLaptop).account.sharedAPIClient()->listEvents(
            shared.workspaceID, shared.serverProjectID, 0, cara.tokens.accessToken));
        EXPECT_TRUE(listed.has_value());
        return listed ? *listed : std::vector<SharedWorkspaceEventEnvelope>{};
    }
    std::size_t serverEventsOf(const WorkspaceCommandID& commandID) {
        const auto events = serverEvents();
        return static_cast<std::size_t>(std::ranges::count_if(
            events, [&](const SharedWorkspaceEventEnvelope& envelope) { return envelope.commandID == commandID; }));
    }
    std::size_t serverEventsOfKind(std::string_view eventType) {
        const auto events = serverEvents();
        return static_cast<std::size_t>(std::ranges::count_if(
            events, [&](const SharedWorkspaceEventEnvelope& envelope) { return envelope.eventType == eventType; }));
    }
};

TEST(StaleDecisionServer, TheLaterOfTwoDecisionsInOneSecondIsHandedBackWithWhoCameFirst) {
    Poster wire;
    ASSERT_NE(wire.printer, AssumptionID("missing"));
    ASSERT_EQ((*wire.bobLaptop)->snapshot().assumptions.at(wire.printer).state, AssumptionState::operating());

    // Ann's "Doesn't hold" lands first; Bob's "Holds", pressed in the same second on the
    // board without it, meets the stale sequence.
    (*wire.annLaptop)->assumptions().rejectAssumption(wire.printer, std::string(annsReason));
    (*wire.bobLaptop)->assumptions().confirmAssumption(wire.printer, std::string(bobsNote));
    wire.settle();
    ASSERT_FALSE((*wire.annLaptop)->lastError()) << *(*wire.annLaptop)->lastError();

    // The server holds Ann's challenge and nothing of Bob's.
    EXPECT_EQ(wire.serverEventsOfKind("assumptionChallenged"), 1u);
    EXPECT_EQ(wire.serverEventsOfKind("assumptionResolved"), 0u);

    // Bob's note is back where he typed it, with who changed what, over the latest state.
    auto& edits = wire.edits(*wire.bobLaptop);
    ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
    const SharedEditHandBack back = edits.sharedEditHandBacks().front();
    ASSERT_TRUE(back.command && back.command->is<WorkspaceCommand::ResolveAssumption>());
    EXPECT_EQ(wire.serverEventsOf(back.command->id()), 0u);
    // He reads what came first and where his words are: the assumption has left his list,
    // so nothing is to be decided again.
    EXPECT_EQ(back.message,
              "\u2068ann\u2069 decided \u201C\u2068The printer keeps Friday\u2069\u201D doesn't hold a moment before "
              "your decision reached the server, so yours was not saved. The reason given: \u201C\u2068Only thirty are "
              "usable, ten are broken\u2069\u201D. What you typed is below, to copy or add to the thread. It no longer waits on you.");
    // Told in Varid Ez, where he decided, and not over his tasks.
    EXPECT_NE((*wire.bobLaptop)->lastError(), back.message);
    EXPECT_EQ((*wire.bobLaptop)->assumptions().returnedTexts().size(), 1u);
    EXPECT_TRUE(SharedEditHandBackPresentation::workSurfaceNotices(edits.sharedEditHandBacks(),
                                                                   (*wire.bobLaptop)->activeProjectID(),
                                                                   (*wire.bobLaptop)->snapshot())
                    .empty());
    EXPECT_TRUE(edits.owedTypedWrites().empty());
    EXPECT_EQ((*wire.bobLaptop)->snapshot().assumptions.at(wire.printer).state,
              AssumptionState::challenged(ChallengeType::hard));
    EXPECT_EQ((*wire.bobLaptop)->assumptions().takeReturnedText(wire.printer), std::string(bobsNote));

    // Ann's board, and Cara's, still say the work is paused.
    wire.catchUp(*wire.annLaptop);
    wire.catchUp(wire.caraLaptop);
    EXPECT_EQ((*wire.annLaptop)->snapshot().assumptions.at(wire.printer).state,
              AssumptionState::challenged(ChallengeType::hard));
    EXPECT_EQ(wire.caraLaptop->snapshot().assumptions.at(wire.printer).state,
              AssumptionState::challenged(ChallengeType::hard));

    // Decided again on what he now sees, it is taken.
    (*wire.bobLaptop)->assumptions().confirmAssumption(wire.printer, std::string(bobsNote));
    wire.settle();
    EXPECT_EQ(wire.serverEventsOfKind("assumptionResolved"), 1u);
}

// Both pressed "Holds" in the same second: Ann's landed first. Bob is told that she kept it
// too and that it stands as he decided, not to decide again; his note is kept for him to
// copy or add to the thread.
TEST(StaleDecisionServer, TwoWhoKeptItInOneSecondAreToldTheyAgree) {
    Poster wire;
    ASSERT_NE(wire.printer, AssumptionID("missing"));
    (*wire.annLaptop)->assumptions().confirmAssumption(wire.printer, "");
    (*wire.bobLaptop)->assumptions().confirmAssumption(wire.printer, std::string(bobsNote));
    wire.settle();
    ASSERT_FALSE((*wire.annLaptop)->lastError()) << *(*wire.annLaptop)->lastError();
    EXPECT_EQ(wire.serverEventsOfKind("assumptionResolved"), 1u);

    auto& edits = wire.edits(*wire.bobLaptop);
    ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
    const SharedEditHandBack back = edits.sharedEditHandBacks().front();
    EXPECT_EQ(back.message,
              "\u2068ann\u2069 also decided \u201C\u2068The printer keeps Friday\u2069\u201D holds a moment before your "
              "decision reached the server: it stands as you decided. Your note was not added: it is below, to copy or "
              "add to the thread.");
    EXPECT_EQ(back.copyableText(), std::string(bobsNote));
    EXPECT_EQ((*wire.bobLaptop)->snapshot().assumptions.at(wire.printer).state,
              AssumptionState::resolved(AssumptionResolutionOutcome::kept));
    EXPECT_NE((*wire.bobLaptop)->lastError(), back.message);
    EXPECT_EQ((*wire.bobLaptop)->assumptions().returnedTexts().size(), 1u);
}

struct Unrelated {
    const char* name;
    std::function<void(Poster&)> annDoes;
};

// Something else reached the server first: the stale refusal is caught up and the decision
// sent again, as before.
TEST(StaleDecisionServer, ADecisionRefusedAsStaleForAnotherChangeIsSentAgain) {
    const std::vector<Unrelated> changes = {
        {"a comment on the same assumption",
         [](Poster& w) { (*w.annLaptop)->assumptions().commentOnAssumption(w.printer, "Counting them now"); }},
        {"another task", [](Poster& w) {
             (void)w.run((*w.annLaptop)->editing().createWorkItemAndWait("Book the van", "", WorkStatus::backlog, ""));
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Poster wire;
        ASSERT_NE(wire.printer, AssumptionID("missing"));
        change.annDoes(wire);
        wire.settle();
        ASSERT_FALSE((*wire.annLaptop)->lastError()) << *(*wire.annLaptop)->lastError();
        const std::int64_t bobsCursor = (*wire.bobLaptop)->activeSharedProjectBinding()->lastServerSequence;

        (*wire.bobLaptop)->assumptions().confirmAssumption(wire.printer, std::string(bobsNote));
        wire.settle();
        EXPECT_FALSE((*wire.bobLaptop)->lastError()) << *(*wire.bobLaptop)->lastError();
        EXPECT_TRUE(wire.edits(*wire.bobLaptop).sharedEditHandBacks().empty());
        EXPECT_EQ(wire.serverEventsOfKind("assumptionResolved"), 1u);
        EXPECT_EQ((*wire.bobLaptop)->snapshot().assumptions.at(wire.printer).state,
                  AssumptionState::resolved(AssumptionResolutionOutcome::kept));
        // It was sent on the older board, caught up and sent again.
        EXPECT_GT((*wire.bobLaptop)->activeSharedProjectBinding()->lastServerSequence, bobsCursor + 1);
    }
}

// Only the task's owner changes its blocker, so two hands on one blocker in one second are
// hers, on two devices: her laptop hands the poster's blocker to Ann while her desk, on the
// board before it, hands it to Bob. The desk's change goes back, saying she changed it on
// another device; the blocker waits on Ann.
TEST(StaleDecisionServer, AHolderChangedFromTheOwnersOtherDeviceFirstIsHandedBackOnThisOne) {
    Poster wire;
    ASSERT_NE(wire.annPerson, PersonID("missing"));
    Device caraDesk = wire.open(wire.cara, wire.folder / "cara-desk");
    EXPECT_TRUE(runToEnd(servicesOf(*caraDesk).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
    wire.settle();
    caraDesk->projects().switchProject(wire.shared.localProjectID);
    wire.settle();
    ASSERT_EQ(caraDesk->activeProjectID(), wire.shared.localProjectID);
    wire.catchUp(caraDesk);
    wire.caraLaptop->editing().updateBlocker(wire.poster, BlockerKind::dependency, "Ann checks the proofs",
                                             wire.annPerson);
    caraDesk->editing().updateBlocker(wire.poster, BlockerKind::dependency, "Bob checks the proofs", wire.bobPerson);
    wire.settle();
    ASSERT_FALSE(wire.caraLaptop->lastError()) << *wire.caraLaptop->lastError();

    EXPECT_EQ(wire.serverEventsOfKind("blockerUpdated"), 1u);
    ASSERT_TRUE(caraDesk->snapshot().blockers.contains(wire.poster));
    EXPECT_EQ(caraDesk->snapshot().blockers.at(wire.poster).ownerID, wire.annPerson);
    auto& edits = wire.edits(caraDesk);
    ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
    EXPECT_EQ(edits.sharedEditHandBacks().front().message,
              "You changed this blocker on another device a moment before your change reached the server: it was "
              "not saved. The latest state is shown and what you typed is back where you typed it. Decide again.");
    EXPECT_EQ(edits.sharedEditHandBacks().front().copyableText(), "Bob checks the proofs");

    // Her own decisions made one after the other on one device go in that order.
    wire.caraLaptop->editing().updateBlocker(wire.poster, BlockerKind::dependency, "Bob checks the proofs",
                                             wire.bobPerson);
    wire.caraLaptop->editing().updateBlocker(wire.poster, BlockerKind::dependency, "Ann checks the proofs again",
                                             wire.annPerson);
    wire.settle();
    EXPECT_FALSE(wire.caraLaptop->lastError()) << *wire.caraLaptop->lastError();
    EXPECT_TRUE(wire.edits(wire.caraLaptop).sharedEditHandBacks().empty());
    EXPECT_EQ(wire.serverEventsOfKind("blockerUpdated"), 3u);
    EXPECT_EQ(wire.caraLaptop->snapshot().blockers.at(wire.poster).ownerID, wire.annPerson);
}

// The dovede-sync driver's submit goes the same road: Bob's driver confirms on the board
// it read before Ann's rejection, and the server keeps her rejection.
TEST(StaleDecisionServer, TheDriversDecisionOnAnOlderBoardIsRefusedWithTheSentence) {
    Poster wire;
    ASSERT_NE(wire.printer, AssumptionID("missing"));
    testing::SyncDriverProcess driver{testing::syncDriverProgram()};
    int requests = 0;
    const auto send = [&](Json request) {
        request["id"] = ++requests;
        return driver.answer(request);
    };
    const std::string localID = "shared." + wire.shared.serverProjectID.lowercaseString();
    EXPECT_EQ(send({{"command", "attach"},
                    {"dataFolder", (wire.folder / "bob-driver").string()},
                    {"server", wire.server.server->baseURL()}})["ok"],
              true);
    EXPECT_EQ(send({{"command", "authorise"},
                    {"accessToken", wire.bob.tokens.accessToken},
                    {"userID", wire.bob.user.id.lowercaseString()}})["ok"],
              true);
    EXPECT_EQ(send({{"command", "syncReconcile"}})["outcome"], "refreshed");
    EXPECT_EQ(send({{"command", "bind"},
                    {"workspaceID", wire.shared.workspaceID.lowercaseString()},
                    {"serverProjectID", wire.shared.serverProjectID.lowercaseString()},
                    {"localProjectID", localID}})["outcome"],
              "bound");
    EXPECT_EQ(send({{"command", "focus"}, {"projectID", localID}})["activeProjectID"], localID);
    EXPECT_EQ(send({{"command", "reload"}})["workItems"], 1);

    (*wire.annLaptop)->assumptions().rejectAssumption(wire.printer, std::string(annsReason));
    wire.settle();
    const WorkspaceCommand confirm = WorkspaceCommand::ResolveAssumption{
        WorkspaceCommandID("bob.driver.confirm"), wire.printer, wire.bobPerson, AssumptionResolutionOutcome::kept,
        std::string(bobsNote)};
    const Json answer =
        send({{"command", "submit"}, {"workspaceCommand", json::Codec<WorkspaceCommand>::encode(confirm)}});
    EXPECT_EQ(answer["outcome"], "refused") << answer.dump();
    EXPECT_EQ(answer["message"],
              "\u2068ann\u2069 decided \u201C\u2068The printer keeps Friday\u2069\u201D doesn't hold a moment before "
              "your decision reached the server, so yours was not saved. The reason given: \u201C\u2068Only thirty are "
              "usable, ten are broken\u2069\u201D. What you typed is below, to copy or add to the thread. It no longer waits on you.");
    EXPECT_EQ(wire.serverEventsOf(confirm.id()), 0u);
    EXPECT_EQ(wire.serverEventsOfKind("assumptionResolved"), 0u);
}

}  // namespace stale_decision_server_tests
}  // namespace dovede

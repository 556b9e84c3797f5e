#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/BlockerAutosaveDraft.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/services/workspaceapi/SharedWorkspacesClienting.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StaleDecisionCheck.hpp"
#include "devserver/FaultScript.hpp"
#include "support/SharedDeviceHarness.hpp"

// A decision that waits (the server busy, the connection dropped, the app quit) is judged on
// the board its maker pressed on, wherever it waited: over HTTP against the development
// server in this process, through the application's own stores. A teammate's decision that
// landed meanwhile is kept and the waiting one handed back; one the server took while its
// answer was lost is settled as landed.
namespace dovede {
namespace owed_decision_server_tests {

using testing::Device;

constexpr std::string_view bobsNote = "Counted them this morning: forty";
constexpr std::string_view annsReason = "Only thirty are usable, ten are broken";
const std::string annChallenged =
    "\u2068ann\u2069 decided \u201c\u2068The printer keeps Friday\u2069\u201d doesn't hold a moment before your "
    "decision reached the server, so yours was not saved. The reason given: \u201c\u2068Only thirty are usable, ten "
    "are broken\u2069\u201d. What you typed is below, to copy or add to the thread. It no longer waits on you.";

// Cara's shared project: a task, and an assumption on it tagged for Ann and Bob, whose
// boards both show it, as it was raised. The server runs with its fault script.
struct Poster : testing::SharedDeviceHarness {
    AuthSession cara = signUp("cara@example.com");
    AuthSession ann = signUp("ann@example.com");
    AuthSession bob = signUp("bob@example.com");
    Device caraLaptop = open(cara, folder / "cara-laptop");
    std::optional<Device> annLaptop;
    Device bobLaptop;
    SharedWorkspaceProjectBinding shared;
    WorkItemID poster{"missing"};
    AssumptionID printer{"missing"};
    PersonID bobPerson{"missing"};

    Poster() : testing::SharedDeviceHarness([](devserver::DevServerOptions& options) { options.testFaults = true; }) {
        EXPECT_EQ(run(caraLaptop->sharing().createAndShareProject("Poster", ProjectBoardMode::personal, std::nullopt)),
                  std::nullopt);
        shared = *caraLaptop->activeSharedProjectBinding();
        poster = run(caraLaptop->editing().createWorkItemAndWait("Print the poster", "", WorkStatus::backlog, ""))
                     .value_or(WorkItemID("missing"));
        annLaptop = join(ann, "ann-laptop");
        bobLaptop = join(bob, "bob-laptop");
        EXPECT_TRUE(runToEnd(servicesOf(*caraLaptop).account.sharedSync()->refreshSharedWorkspaceState(), queue));
        settle();
        PersonID annPerson{"missing"};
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
        catchUp(bobLaptop);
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
    KeptSharedEditsStore keptFile(Device& device) {
        return KeptSharedEditsStore(servicesOf(*device).folder.runtimePaths()->keptSharedEditsURL());
    }

    // The next append to the project fails as `fault` says.
    void nextAppend(devserver::Fault fault) {
        fault.method = "POST";
        fault.pathPrefix = "/api/v1/workspaces/" + shared.workspaceID.lowercaseString() + "/projects/" +
                           shared.serverProjectID.lowercaseString() + "/events";
        server.server->faults()->add(fault);
    }

    // Bob quits, and starts again on the same data folder.
    void restartBob() {
        edits(bobLaptop).keepSharedEdits();
        bobLaptop.store.reset();
        settle();
        bobLaptop = open(bob, folder / "bob-laptop");
    }

    std::vector<SharedWorkspaceEventEnvelope> serverEvents() {
        const auto listed = run(servicesOf(*caraLaptop).account.sharedAPIClient()->listEvents(
            shared.workspaceID, shared.serverProjectID, 0, cara.tokens.accessToken));
        EXPECT_TRUE(listed.has_value());
        return listed ? *listed : std::vector<SharedWorkspaceEventEnvelope>{};
    }
    std::size_t serverEventsOf(const WorkspaceCommandID& commandID) {
        const auto events = serverEvents();
        return static_cast<std::size_t>(std::ranges::count_if(events, [&](const SharedWorkspaceEventEnvelope& envelope) {
            return envelope.commandID == commandID && envelope.eventType != "personUpserted";
        }));
    }
    std::vector<std::string> serverEventKinds(std::initializer_list<std::string_view> kinds) {
        std::vector<std::string> found;
        for (const auto& envelope : serverEvents()) {
            if (std::ranges::find(kinds, envelope.eventType) != kinds.end()) found.push_back(envelope.eventType);
        }
        return found;
    }
};

devserver::Fault busy() {
    devserver::Fault fault;
    fault.status = 503;
    fault.code = "server_busy";
    fault.message = "This shared project is busy with other changes. Try again shortly.";
    fault.retryAfter = "1";
    return fault;
}

devserver::Fault dropped() {
    devserver::Fault fault;
    fault.drop = true;
    return fault;
}

// Bob's "Holds — keep going" is owed (the server busy, or the connection dropped before it
// reached it). Ann's "Doesn't hold" lands meanwhile; Bob's board hears of it by a poll, or
// by starting again, before his owed confirm is sent again. It goes back to him with who
// came first, and the server keeps Ann's challenge.
TEST(OwedDecisionServer, AnOwedConfirmSentAfterATeammatesChallengeIsHandedBackNotStoredOverIt) {
    struct Case {
        const char* name;
        devserver::Fault fault;
        bool restart;
    };
    const std::vector<Case> cases = {
        {"503, then a poll", busy(), false},
        {"503, then a restart", busy(), true},
        {"a dropped connection, then a poll", dropped(), false},
        {"a dropped connection, then a restart", dropped(), true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Poster wire;
        ASSERT_NE(wire.printer, AssumptionID("missing"));
        wire.nextAppend(each.fault);
        wire.bobLaptop->assumptions().confirmAssumption(wire.printer, std::string(bobsNote));
        wire.queue.runUntilIdle();
        ASSERT_EQ(wire.edits(wire.bobLaptop).owedTypedWrites().size(), 1u);
        const WorkspaceCommand owed = wire.edits(wire.bobLaptop).owedTypedWrites().front().command;

        (*wire.annLaptop)->assumptions().rejectAssumption(wire.printer, std::string(annsReason));
        wire.queue.runUntilIdle();
        ASSERT_FALSE((*wire.annLaptop)->lastError()) << *(*wire.annLaptop)->lastError();
        if (each.restart) {
            wire.restartBob();
        } else {
            wire.catchUp(wire.bobLaptop);
        }
        ASSERT_EQ(wire.bobLaptop->snapshot().assumptions.at(wire.printer).state,
                  AssumptionState::challenged(ChallengeType::hard));
        wire.settle();

        // The server keeps Ann's challenge, and nothing of Bob's confirm.
        EXPECT_EQ(wire.serverEventsOf(owed.id()), 0u);
        EXPECT_EQ(wire.serverEventKinds({"assumptionChallenged", "assumptionResolved"}),
                  (std::vector<std::string>{"assumptionChallenged"}));
        auto& edits = wire.edits(wire.bobLaptop);
        EXPECT_TRUE(edits.owedTypedWrites().empty());
        ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
        EXPECT_EQ(edits.sharedEditHandBacks().front().message, annChallenged);
        EXPECT_EQ(edits.sharedEditHandBacks().front().copyableText(), bobsNote);
        // Said where he decided, in Varid Ez's notice with his words, not on the store's
        // line, which no longer says it is still to be sent.
        EXPECT_EQ(wire.bobLaptop->lastError(), std::nullopt);
        EXPECT_FALSE(wire.bobLaptop->sync().syncStatus().lastError.has_value());
        EXPECT_EQ(wire.bobLaptop->snapshot().assumptions.at(wire.printer).state,
                  AssumptionState::challenged(ChallengeType::hard));
        // Kept across quitting until he takes it back or dismisses it.
        const auto kept = wire.keptFile(wire.bobLaptop).load();
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->owedWrites.empty());
        ASSERT_EQ(kept->handBacks.size(), 1u);
        EXPECT_EQ(kept->handBacks.front().copyableText(), bobsNote);
    }
}

// The server took Bob's confirm and the connection dropped before its answer. Sent again
// (after Ann's comment moved the project on, or with nothing else between, or once a poll
// brought his own resolution in), it is the same decision: settled as landed, with no
// sentence, stored once.
TEST(OwedDecisionServer, ADecisionWhoseAnswerWasLostIsSettledAsLanded) {
    enum class Between { annComments, nothing, aPoll };
    for (const Between between : {Between::annComments, Between::nothing, Between::aPoll}) {
        SCOPED_TRACE(between == Between::annComments ? "ann comments" : between == Between::nothing ? "nothing" : "a poll");
        Poster wire;
        ASSERT_NE(wire.printer, AssumptionID("missing"));
        devserver::Fault lost;
        lost.dropAfterHandling = true;
        wire.nextAppend(lost);
        wire.bobLaptop->assumptions().confirmAssumption(wire.printer, std::string(bobsNote));
        wire.queue.runUntilIdle();
        ASSERT_EQ(wire.edits(wire.bobLaptop).owedTypedWrites().size(), 1u);
        const WorkspaceCommand owed = wire.edits(wire.bobLaptop).owedTypedWrites().front().command;
        if (between == Between::annComments) {
            (*wire.annLaptop)->assumptions().commentOnAssumption(wire.printer, "Counting them now");
            wire.queue.runUntilIdle();
        } else if (between == Between::aPoll) {
            wire.catchUp(wire.bobLaptop);
        }
        wire.settle();

        auto& edits = wire.edits(wire.bobLaptop);
        EXPECT_TRUE(edits.owedTypedWrites().empty());
        EXPECT_TRUE(edits.sharedEditHandBacks().empty());
        EXPECT_EQ(wire.bobLaptop->lastError(), std::nullopt);
        EXPECT_EQ(wire.serverEventsOf(owed.id()), 1u);
        EXPECT_EQ(wire.bobLaptop->snapshot().assumptions.at(wire.printer).state,
                  AssumptionState::resolved(AssumptionResolutionOutcome::kept));
    }
}

// Cara's blocker waits on Bob; Bob clears it; Cara adds to its words, by a store gesture
// before her board hears of the clear, or in the task inspector, whose autosave sends only
// after her board heard of it. Her words go back to her with who cleared it, and the blocker
// stays cleared: an edit of a blocker's words is a decision on the blocker as read.
TEST(OwedDecisionServer, TheOwnersWordsForABlockerItsHolderClearedAreHandedBackAndNeverRecreateIt) {
    enum class Road { gesture, inspector };
    for (const Road road : {Road::gesture, Road::inspector}) {
        SCOPED_TRACE(road == Road::gesture ? "a store gesture" : "the inspector's autosave");
        Poster wire;
        ASSERT_NE(wire.bobPerson, PersonID("missing"));
        wire.caraLaptop->editing().updateBlocker(wire.poster, BlockerKind::dependency, "Bob checks the proofs",
                                                 wire.bobPerson);
        wire.settle();
        ASSERT_FALSE(wire.caraLaptop->lastError()) << *wire.caraLaptop->lastError();
        wire.catchUp(wire.bobLaptop);
        ASSERT_TRUE(wire.bobLaptop->snapshot().blockers.contains(wire.poster));
        wire.bobLaptop->editing().clearBlocker(wire.poster);
        wire.settle();
        ASSERT_FALSE(wire.bobLaptop->lastError()) << *wire.bobLaptop->lastError();
        ASSERT_EQ(wire.serverEventKinds({"blockerUpdated", "blockerCleared"}),
                  (std::vector<std::string>{"blockerUpdated", "blockerCleared"}));

        ASSERT_TRUE(wire.caraLaptop->snapshot().blockers.contains(wire.poster));
        const std::string words = "Bob checks the proofs by noon";
        if (road == Road::gesture) {
            wire.caraLaptop->editing().updateBlocker(wire.poster, BlockerKind::dependency, words, wire.bobPerson);
        } else {
            (void)wire.edits(wire.caraLaptop)
                .stageSharedBlocker(wire.poster, BlockerAutosaveDraft{BlockerKind::dependency, "bob", words});
            wire.queue.runUntilIdle();
            wire.catchUp(wire.caraLaptop);
        }
        wire.settle();

        EXPECT_EQ(wire.serverEventKinds({"blockerUpdated", "blockerCleared"}),
                  (std::vector<std::string>{"blockerUpdated", "blockerCleared"}));
        EXPECT_FALSE(wire.caraLaptop->snapshot().blockers.contains(wire.poster));
        auto& edits = wire.edits(wire.caraLaptop);
        ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
        EXPECT_EQ(edits.sharedEditHandBacks().front().message,
                  "\u2068bob\u2069 cleared this blocker a moment before your change reached the server: it was not "
                  "saved. The latest state is shown and what you typed is back where you typed it. Decide again.");
        EXPECT_NE(edits.sharedEditHandBacks().front().copyableText().find(words), std::string::npos)
            << edits.sharedEditHandBacks().front().copyableText();
        EXPECT_FALSE(wire.caraLaptop->sync().syncStatus().lastError.has_value());
    }
}

// The server refuses a decision as overtaken (its "basis" no longer holds there): whichever
// road it came by, it is handed back where it was typed with the sentence of a decision
// overtaken, never shown as the network failing, never sent again and never dropped.
TEST(OwedDecisionServer, ADecisionTheServerRefusesAsOvertakenIsHandedBackWhereItWasTyped) {
    Poster wire;
    ASSERT_NE(wire.printer, AssumptionID("missing"));
    devserver::Fault overtaken;
    overtaken.status = 409;
    overtaken.code = "DECISION_OVERTAKEN";
    overtaken.message = "This decision was made on a state of its subject that this project no longer shows.";
    wire.nextAppend(overtaken);
    wire.bobLaptop->assumptions().confirmAssumption(wire.printer, std::string(bobsNote));
    wire.settle();

    auto& edits = wire.edits(wire.bobLaptop);
    EXPECT_TRUE(edits.owedTypedWrites().empty());
    ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
    const std::string sentence =
        "Someone changed \u201c\u2068The printer keeps Friday\u2069\u201d a moment before your decision reached the "
        "server, so yours was not saved. What you typed is below, to copy or add to the thread. It still waits on you: "
        "decide again.";
    EXPECT_EQ(edits.sharedEditHandBacks().front().message, sentence);
    EXPECT_EQ(edits.sharedEditHandBacks().front().copyableText(), bobsNote);
    // Told in Varid Ez's notice beside his words, not on the store's line.
    EXPECT_EQ(wire.bobLaptop->lastError(), std::nullopt);
    EXPECT_FALSE(wire.bobLaptop->sync().syncStatus().lastError.has_value());
    EXPECT_EQ(wire.serverEventKinds({"assumptionChallenged", "assumptionResolved"}), std::vector<std::string>{});
    EXPECT_EQ(wire.bobLaptop->assumptions().takeReturnedText(wire.printer), std::string(bobsNote));
}

// A decision an older build kept owed carries nothing of what it was made on: at the next
// start it is handed back with its text, and never sent.
TEST(OwedDecisionServer, AnOldFormatKeptDecisionWithoutItsBasisIsHandedBackNotSent) {
    Poster wire;
    ASSERT_NE(wire.printer, AssumptionID("missing"));
    const WorkspaceCommand confirm = WorkspaceCommand::ResolveAssumption{
        WorkspaceCommandID("command.kept-by-an-older-build"), wire.printer, wire.bobPerson,
        AssumptionResolutionOutcome::kept, std::string(bobsNote)};
    // As an older build wrote it, before it quit: the command and its project, nothing more.
    ASSERT_TRUE(wire.keptFile(wire.bobLaptop)
                    .save(KeptSharedEdits::keeping({}, {}, {OwedSharedWrite{confirm, wire.shared.localProjectID, {}}})));
    wire.bobLaptop.store.reset();
    wire.settle();
    wire.bobLaptop = wire.open(wire.bob, wire.folder / "bob-laptop");
    wire.settle();

    EXPECT_EQ(wire.serverEventsOf(confirm.id()), 0u);
    auto& edits = wire.edits(wire.bobLaptop);
    EXPECT_TRUE(edits.owedTypedWrites().empty());
    ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
    EXPECT_EQ(edits.sharedEditHandBacks().front().message, StaleDecisionCheck::unjudgedSentence(confirm));
    EXPECT_EQ(edits.sharedEditHandBacks().front().copyableText(), bobsNote);
    EXPECT_EQ(wire.bobLaptop->snapshot().assumptions.at(wire.printer).state, AssumptionState::operating());
    const auto kept = wire.keptFile(wire.bobLaptop).load();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->owedWrites.empty());
    EXPECT_EQ(kept->handBacks.size(), 1u);
}

}  // namespace owed_decision_server_tests
}  // namespace dovede

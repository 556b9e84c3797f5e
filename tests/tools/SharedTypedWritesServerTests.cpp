#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/projections/assumptions/AssumptionsEditorSectionPresentation.hpp"
#include "core/services/workspaceapi/SharedWorkspacesClienting.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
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

// What a person types into a shared project (assumption rows, comments, reasons, notes)
// against every class of answer the development server gives an append, over HTTP in this
// process: taken, kept and sent again, handed back in conflict, handed back refused, handed
// back where the person is once the window has left a project the server says is gone.
namespace dovede {
namespace shared_typed_writes_server_tests {

using testing::Device;

enum class Outcome { deferred, conflict, refused, projectGone };

// Bob's shared project with a task and an assumption raised on it.
struct Launch : testing::SharedDeviceHarness {
    AuthSession bob = signUp("bob@example.com");
    Device bobLaptop = open(bob, folder / "bob-laptop");
    SharedWorkspaceProjectBinding shared;
    WorkItemID poster{"missing"};
    AssumptionID printer{"missing"};

    Launch()
        : testing::SharedDeviceHarness([](devserver::DevServerOptions& options) { options.testFaults = true; }) {
        EXPECT_EQ(run(bobLaptop->sharing().createAndShareProject("Launch", ProjectBoardMode::personal, std::nullopt)),
                  std::nullopt);
        shared = *bobLaptop->activeSharedProjectBinding();
        poster = run(bobLaptop->editing().createWorkItemAndWait("Print the poster", "", WorkStatus::backlog, ""))
                     .value_or(WorkItemID("missing"));
        EXPECT_TRUE(bobLaptop->assumptions().raiseOnTask("The printer keeps Friday", poster, {}));
        settle();
        for (const auto& [id, assumption] : bobLaptop->snapshot().assumptions) {
            if (assumption.title == "The printer keeps Friday") printer = id;
        }
    }

    SharedEditSession& edits(Device& device) { return device->sharedBoard().sharedEditSession(); }

    // The next appends to the project (`times` of them) are answered with the status and code.
    void answerNextAppend(int status, const std::string& code, const std::string& message, int times = 1) {
        devserver::Fault fault;
        fault.times = times;
        fault.method = "POST";
        fault.pathPrefix = "/api/v1/workspaces/" + shared.workspaceID.lowercaseString() + "/projects/" +
                           shared.serverProjectID.lowercaseString() + "/events";
        fault.status = status;
        fault.code = code;
        fault.message = message;
        if (status == 429 || status == 503) fault.retryAfter = "1";
        server.server->faults()->add(fault);
    }

    // How many events of the command the server holds.
    std::size_t serverEventsOf(const WorkspaceCommandID& commandID) {
        const auto listed = run(servicesOf(*bobLaptop).account.sharedAPIClient()->listEvents(
            shared.workspaceID, shared.serverProjectID, 0, bob.tokens.accessToken));
        EXPECT_TRUE(listed.has_value());
        if (!listed) return 0;
        return static_cast<std::size_t>(std::ranges::count_if(
            *listed, [&](const SharedWorkspaceEventEnvelope& envelope) { return envelope.commandID == commandID; }));
    }

    std::optional<KeptSharedEdits> keptFile() {
        const auto& paths = servicesOf(*bobLaptop).folder.runtimePaths();
        if (!paths) return std::nullopt;
        auto kept = KeptSharedEditsStore(paths->keptSharedEditsURL()).load();
        if (!kept) return std::nullopt;
        return *kept;
    }
};

struct Kind {
    const char* name;
    std::function<void(Launch&, const std::string&)> type;
    // What must stand first for the write to apply.
    std::function<void(Launch&)> prepare = [](Launch&) {};
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"assumption row",
         [](Launch& l, const std::string& text) { (void)l.bobLaptop->assumptions().raiseOnTask(text, l.poster, {}); }},
        {"comment", [](Launch& l, const std::string& text) { l.bobLaptop->assumptions().commentOnAssumption(l.printer, text); }},
        {"challenge reason",
         [](Launch& l, const std::string& text) {
             l.bobLaptop->assumptions().challengeAssumption(l.printer, ChallengeType::soft, text);
         }},
        {"reject reason", [](Launch& l, const std::string& text) { l.bobLaptop->assumptions().rejectAssumption(l.printer, text); }},
        {"resolve note", [](Launch& l, const std::string& text) { l.bobLaptop->assumptions().confirmAssumption(l.printer, text); }},
        {"escalate note",
         [](Launch& l, const std::string& text) { l.bobLaptop->assumptions().escalateAssumption(l.printer, text); },
         [](Launch& l) {
             l.bobLaptop->assumptions().challengeAssumption(l.printer, ChallengeType::hard, "Not on Fridays");
             l.settle();
         }},
        {"blocker reason",
         [](Launch& l, const std::string& text) {
             l.bobLaptop->editing().updateBlocker(l.poster, BlockerKind::decision, text, std::nullopt);
         }},
    };
    return all;
}

struct Answer {
    const char* name;
    int status;
    std::string code;
    std::string message;
    Outcome outcome;
};

const std::vector<Answer>& answers() {
    static const std::vector<Answer> all = {
        {"too many appends", 429, "too_many_appends",
         "Your earlier changes to shared projects are still being saved. Try again shortly.", Outcome::deferred},
        {"server busy", 503, "server_busy", "This shared project is busy with other changes. Try again shortly.",
         Outcome::deferred},
        // A code of the conflict class this client has never seen.
        {"conflict", 409, "ANSWERED_FIRST", "Someone answered this first.", Outcome::conflict},
        {"text bound", 422, "TEXT_TOO_LONG", "This text is longer than the server keeps.", Outcome::refused},
        {"confusable name", 422, "CONFUSABLE_NAME", "This name is too close to a member's name.", Outcome::refused},
        {"project deleted", 410, "WORKSPACE_DELETED", "This shared project has been deleted.", Outcome::projectGone},
    };
    return all;
}

TEST(SharedTypedWritesServer, EveryKindOfTypedWriteKeepsItsTextWhateverTheServerAnswers) {
    for (const auto& kind : kinds()) {
        for (const auto& answer : answers()) {
            SCOPED_TRACE(std::string(kind.name) + " answered " + answer.name);
            Launch wire;
            ASSERT_NE(wire.printer, AssumptionID("missing"));
            const std::string typed = std::string("Typed ") + kind.name + " for " + answer.name;
            kind.prepare(wire);
            wire.answerNextAppend(answer.status, answer.code, answer.message);
            kind.type(wire, typed);
            wire.queue.runUntilIdle();

            auto& edits = wire.edits(wire.bobLaptop);
            const auto& syncError = wire.bobLaptop->sync().syncStatus().lastError;
            if (answer.outcome == Outcome::deferred) {
                // Kept, on disk, with the command that is sent again; the window says so.
                ASSERT_EQ(edits.owedTypedWrites().size(), 1u);
                const WorkspaceCommand owed = edits.owedTypedWrites().front().command;
                ASSERT_TRUE(SharedTypedWrite::typed(owed));
                EXPECT_EQ(SharedTypedWrite::typed(owed)->text, typed);
                const auto kept = wire.keptFile();
                ASSERT_TRUE(kept);
                ASSERT_EQ(kept->owedWrites.size(), 1u);
                EXPECT_EQ(kept->owedWrites.front().command, owed);
                EXPECT_EQ(wire.bobLaptop->lastError(), SharedTypedWrite::deferredSentence(owed));
                EXPECT_EQ(wire.serverEventsOf(owed.id()), 0u);

                wire.settle();
                // Sent again with the same command: the server holds it once.
                EXPECT_TRUE(edits.owedTypedWrites().empty());
                EXPECT_GE(wire.serverEventsOf(owed.id()), 1u);
                EXPECT_FALSE(wire.keptFile() && !wire.keptFile()->owedWrites.empty());
                EXPECT_TRUE(edits.sharedEditHandBacks().empty())
                    << edits.sharedEditHandBacks().front().message;
                continue;
            }
            wire.settle();
            // Handed back with its sentence; never owed, never shown as offline.
            EXPECT_TRUE(edits.owedTypedWrites().empty());
            EXPECT_FALSE(syncError.has_value()) << syncError->message;
            if (answer.outcome == Outcome::projectGone) {
                // The write hears it first: the window leaves the project, and the text is
                // handed back where bob is then, never into the place it was typed in, which
                // goes with the project.
                EXPECT_NE(wire.bobLaptop->activeProjectID(), wire.shared.localProjectID);
                EXPECT_TRUE(wire.bobLaptop->selection()
                                .keptInspectorDrafts()
                                .takeAssumptionRows(wire.shared.localProjectID, wire.poster)
                                .empty());
                ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
                const SharedEditHandBack& back = edits.sharedEditHandBacks().front();
                ASSERT_TRUE(back.command);
                EXPECT_EQ(back.copyableText(), typed);
                EXPECT_EQ(back.message, StrandedSharedWrites::deletedSentence);
                EXPECT_EQ(wire.serverEventsOf(back.command->id()), 0u);
                const auto kept = wire.keptFile();
                ASSERT_TRUE(kept);
                ASSERT_EQ(kept->handBacks.size(), 1u);
                EXPECT_EQ(kept->handBacks.front().command, back.command);
                continue;
            }
            if (std::string(kind.name) == "assumption row") {
                // Back among the task's rows, with the reason, for the inspector to show.
                EXPECT_TRUE(edits.sharedEditHandBacks().empty());
                const auto rows = wire.bobLaptop->selection().keptInspectorDrafts().takeAssumptionRows(
                    wire.bobLaptop->activeProjectID(), wire.poster);
                ASSERT_EQ(rows.size(), 1u);
                EXPECT_EQ(rows.front().title, typed);
                ASSERT_TRUE(rows.front().refusal);
                EXPECT_EQ(*rows.front().refusal, wire.bobLaptop->lastError());
                continue;
            }
            ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
            const SharedEditHandBack& back = edits.sharedEditHandBacks().front();
            ASSERT_TRUE(back.command);
            EXPECT_EQ(back.copyableText(), typed);
            if (answer.outcome == Outcome::conflict) {
                EXPECT_EQ(back.message, SharedTypedWrite::conflictSentence(*back.command));
            } else {
                EXPECT_NE(back.message.find(answer.message), std::string::npos) << back.message;
            }
            // A blocker's reason is told on the store's line too, which the Tasks screen shows;
            // what was typed in Varid Ez is told in its own notice there.
            if (!SharedTypedWrite::assumptionID(*back.command)) {
                EXPECT_EQ(wire.bobLaptop->lastError(), back.message);
            }
            // The refused command was not sent again: the server never took it.
            EXPECT_EQ(wire.serverEventsOf(back.command->id()), 0u);
            // Kept across quitting until the person takes it back.
            const auto kept = wire.keptFile();
            ASSERT_TRUE(kept);
            ASSERT_EQ(kept->handBacks.size(), 1u);
            EXPECT_EQ(kept->handBacks.front().command, back.command);
        }
    }
}

TEST(SharedTypedWritesServer, AnOwedCommentOutlivesQuittingAndLandsOnceFromTheNextStart) {
    Launch wire;
    wire.answerNextAppend(503, "server_busy", "This shared project is busy with other changes. Try again shortly.");
    wire.bobLaptop->assumptions().commentOnAssumption(wire.printer, "Friday is fine by the printer");
    wire.queue.runUntilIdle();
    ASSERT_EQ(wire.edits(wire.bobLaptop).owedTypedWrites().size(), 1u);
    const WorkspaceCommand owed = wire.edits(wire.bobLaptop).owedTypedWrites().front().command;

    // Quit before the pause ends; the next start sends it.
    wire.edits(wire.bobLaptop).keepSharedEdits();
    wire.bobLaptop.store.reset();
    wire.settle();
    wire.bobLaptop = wire.open(wire.bob, wire.folder / "bob-laptop");
    wire.settle();
    EXPECT_EQ(wire.serverEventsOf(owed.id()), 1u);
    EXPECT_TRUE(wire.edits(wire.bobLaptop).owedTypedWrites().empty());

}

// Where a typed write shows while the server has not taken it: the text, and whether it is
// marked as not saved yet, once per time it is shown there.
struct ShownPlace {
    const char* name;
    std::function<void(Launch&, const std::string&)> type;
    std::function<std::vector<std::pair<std::string, bool>>(Launch&, const std::string&)> shown;
};

const std::vector<ShownPlace>& shownPlaces() {
    static const std::vector<ShownPlace> all = {
        {"assumption row in the task's inspector",
         [](Launch& l, const std::string& text) { (void)l.bobLaptop->assumptions().raiseOnTask(text, l.poster, {}); },
         [](Launch& l, const std::string& text) {
             std::vector<std::pair<std::string, bool>> shown;
             for (const auto& row : AssumptionsEditorSectionPresentation::rows(
                      l.bobLaptop->snapshot(), l.poster, {}, {}, l.bobLaptop->sharedBoard().owedTypedWrites())) {
                 if (row.title != text) continue;
                 shown.emplace_back(row.title, row.owed);
                 if (row.owed) {
                     EXPECT_NE(row.subtitle.find(SharedTypedWrite::owedMark), std::string::npos);
                 }
             }
             return shown;
         }},
        {"comment in the assumption's thread",
         [](Launch& l, const std::string& text) { l.bobLaptop->assumptions().commentOnAssumption(l.printer, text); },
         [](Launch& l, const std::string& text) {
             std::vector<std::pair<std::string, bool>> shown;
             for (const auto& entry : l.bobLaptop->headsUp().assumptionThread(l.printer)) {
                 if (entry.detail == text) shown.emplace_back(entry.detail, entry.owedMark.has_value());
             }
             return shown;
         }},
    };
    return all;
}

using Shown = std::vector<std::pair<std::string, bool>>;

TEST(SharedTypedWritesServer, WhatIsOwedStaysWhereItWasTypedAcrossARestartAndShowsOnceWhenTaken) {
    for (const auto& place : shownPlaces()) {
        SCOPED_TRACE(place.name);
        Launch wire;
        ASSERT_NE(wire.printer, AssumptionID("missing"));
        const std::string typed = std::string("Typed while busy: ") + place.name;
        // Busy for every send until cleared, the sends of the next start too.
        wire.answerNextAppend(503, "server_busy", "This shared project is busy with other changes. Try again shortly.",
                              1000);
        place.type(wire, typed);
        wire.queue.runUntilIdle();
        ASSERT_EQ(wire.edits(wire.bobLaptop).owedTypedWrites().size(), 1u);
        EXPECT_EQ(place.shown(wire, typed), (Shown{{typed, true}}));

        wire.edits(wire.bobLaptop).keepSharedEdits();
        wire.bobLaptop.store.reset();
        wire.settle();
        wire.bobLaptop = wire.open(wire.bob, wire.folder / "bob-laptop");
        ASSERT_EQ(wire.edits(wire.bobLaptop).owedTypedWrites().size(), 1u);
        EXPECT_EQ(place.shown(wire, typed), (Shown{{typed, true}})) << "after the restart";

        wire.server.server->faults()->clear();
        wire.settle();
        EXPECT_TRUE(wire.edits(wire.bobLaptop).owedTypedWrites().empty());
        EXPECT_EQ(place.shown(wire, typed), (Shown{{typed, false}})) << "once taken";
    }
}

// The server took it and the answer was lost: the board hears of it before the write is sent
// again, and the text is shown once, as the board's.
TEST(SharedTypedWritesServer, AnOwedWriteTheBoardAlreadyHoldsIsShownOnceAsTheBoards) {
    for (const auto& place : shownPlaces()) {
        SCOPED_TRACE(place.name);
        Launch wire;
        ASSERT_NE(wire.printer, AssumptionID("missing"));
        const std::string typed = std::string("Taken, answer lost: ") + place.name;
        devserver::Fault lost;
        lost.method = "POST";
        lost.pathPrefix = "/api/v1/workspaces/" + wire.shared.workspaceID.lowercaseString() + "/projects/" +
                          wire.shared.serverProjectID.lowercaseString() + "/events";
        lost.dropAfterHandling = true;
        wire.server.server->faults()->add(lost);
        place.type(wire, typed);
        wire.queue.runUntilIdle();
        ASSERT_EQ(wire.edits(wire.bobLaptop).owedTypedWrites().size(), 1u);
        EXPECT_EQ(place.shown(wire, typed), (Shown{{typed, true}}));

        // Its events come in before the pause ends and it is sent again.
        EXPECT_TRUE(runToEnd(wire.bobLaptop->sync().pollActiveSharedProjectDelta(), wire.queue));
        ASSERT_EQ(wire.edits(wire.bobLaptop).owedTypedWrites().size(), 1u);
        EXPECT_EQ(place.shown(wire, typed), (Shown{{typed, false}}));
        wire.settle();
        EXPECT_TRUE(wire.edits(wire.bobLaptop).owedTypedWrites().empty());
        EXPECT_EQ(place.shown(wire, typed), (Shown{{typed, false}}));
    }
}

// Someone answered first: the reject reason comes back with a sentence over the latest
// state. Bob decides on his desk; his laptop has not heard of it, and says so.
TEST(SharedTypedWritesServer, ARejectReasonAfterAnotherAnswerComesBackAsAConflict) {
    Launch wire;
    Device bobDesk = wire.open(wire.bob, wire.folder / "bob-desk");
    EXPECT_TRUE(runToEnd(servicesOf(*bobDesk).account.sharedSync()->refreshSharedWorkspaceState(), wire.queue));
    wire.settle();
    bobDesk->projects().switchProject(wire.shared.localProjectID);
    wire.settle();
    wire.catchUp(bobDesk);
    ASSERT_TRUE(bobDesk->snapshot().assumptions.contains(wire.printer));
    bobDesk->assumptions().confirmAssumption(wire.printer, "Confirmed with the printer");
    wire.settle();
    ASSERT_FALSE(bobDesk->lastError()) << *bobDesk->lastError();
    const AssumptionState decided = bobDesk->snapshot().assumptions.at(wire.printer).state;

    wire.bobLaptop->assumptions().rejectAssumption(wire.printer, "The printer closes on Fridays");
    wire.settle();
    auto& edits = wire.edits(wire.bobLaptop);
    ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
    const SharedEditHandBack& back = edits.sharedEditHandBacks().front();
    EXPECT_EQ(back.copyableText(), "The printer closes on Fridays");
    ASSERT_TRUE(back.command);
    EXPECT_EQ(back.message,
              "You decided \u201C\u2068The printer keeps Friday\u2069\u201D holds on another device a moment before "
              "this decision reached the server, so this one was not saved. The note given: \u201C\u2068Confirmed with "
              "the printer\u2069\u201D. What you typed is below, to copy or add to the thread. It no longer waits on "
              "you.");
    EXPECT_EQ(back.message.find("shared edit"), std::string::npos);
    EXPECT_FALSE(wire.bobLaptop->sync().syncStatus().lastError.has_value());
    EXPECT_TRUE(edits.owedTypedWrites().empty());
    // Over the latest state: the desk's decision is on the laptop's board.
    EXPECT_EQ(wire.bobLaptop->snapshot().assumptions.at(wire.printer).state, decided);
    // Varid Ez takes it back into the assumption's editor, once.
    EXPECT_EQ(wire.bobLaptop->assumptions().takeReturnedText(wire.printer), "The printer closes on Fridays");
    EXPECT_TRUE(edits.sharedEditHandBacks().empty());
    EXPECT_EQ(wire.bobLaptop->assumptions().takeReturnedText(wire.printer), std::nullopt);
}

// A holder with no account who shares a member's name: once that member joined, the
// server refuses every edit of the blocker. That is a refusal with its reason, not a
// failure of the network sent again for good.
TEST(SharedTypedWritesServer, ABlockerEditRefusedForItsHoldersNameIsHandedBackNotShownOffline) {
    Launch wire;
    auto& edits = wire.edits(wire.bobLaptop);
    wire.answerNextAppend(422, "CONFUSABLE_NAME", "This name is too close to a member's name.");
    (void)edits.stageSharedBlocker(wire.poster, BlockerAutosaveDraft{BlockerKind::decision, "Cara", "Sign the proof"});
    (void)edits.sendSharedEditDraft();
    wire.settle();
    EXPECT_FALSE(wire.bobLaptop->sync().syncStatus().lastError.has_value());
    EXPECT_FALSE(wire.bobLaptop->sharedBoard().sharedEdits().contains(wire.poster));
    ASSERT_EQ(edits.sharedEditHandBacks().size(), 1u);
    EXPECT_EQ(edits.sharedEditHandBacks().front().blockerWhat, "Sign the proof");
    EXPECT_NE(edits.sharedEditHandBacks().front().message.find("too close to a member"), std::string::npos);
}

}  // namespace shared_typed_writes_server_tests
}  // namespace dovede

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/sharededits/KeptSharedEditsJson.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StrandedSharedWrites.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/ScratchFolder.hpp"

// What the shared-edit session owes the server and what it hands back, beyond a single
// write's answer: the rounds that send owed writes again, the kept file that does not read
// whole, the texts a hand-back gives back, and typing owed to a project that is gone.
namespace dovede {
namespace shared_edit_session_owed_writes_tests {

// Ann's account, its open project treated as shared, loaded from its folder.
struct Account {
    testing::AccountStoreHarness harness;

    std::unique_ptr<WorkspaceStore> open() {
        auto store = harness.makeStore();
        harness.load(*store, "ann@example.com");
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
            store->activeProjectID(), testing::sharedWorkspaceID, testing::sharedWorkspaceID, "Team", "Test",
            SharedWorkspaceRole::owner, 0, ProjectBoardMode::collective)});
        return store;
    }
    std::filesystem::path keptFile() const { return harness.accountFolder("ann@example.com") / "kept-shared-edits.json"; }
    // The project the account opens, as a first load makes it.
    ProjectID firstProject() {
        auto store = harness.makeStore();
        harness.load(*store, "ann@example.com");
        return store->activeProjectID();
    }
    void advance(double seconds) { harness.scheduler.advance(seconds, harness.queue); }
};

WorkspaceCommand comment(const std::string& id, const std::string& text) {
    return WorkspaceCommand::CommentOnAssumption{WorkspaceCommandID(id), AssumptionID("assumption.a"), std::nullopt, text};
}

std::vector<std::string> sentCommands(const testing::FakeSharedWorkspaceSync& sync) {
    std::vector<std::string> sent;
    for (const auto& write : sync.writes) sent.push_back(write.command.id().rawValue);
    return sent;
}

// However many writes are owed, a round while the server puts them off asks with the first
// one alone; once one lands, the rest follow.
TEST(SharedOwedTypedWrites, ARoundSendsOneOwedWriteUntilOneLandsThenTheRest) {
    Account account;
    auto store = account.open();
    auto& sync = *account.harness.sync;
    auto& edits = store->sharedBoard().sharedEditSession();
    sync.lands = false;
    for (const char* id : {"command.1", "command.2", "command.3", "command.4"}) (void)edits.sendTypedWrite(comment(id, id));
    account.harness.queue.runUntilIdle();
    ASSERT_EQ(edits.owedTypedWrites().size(), 4u);
    ASSERT_EQ(sync.writes.size(), 4u);

    // Two busy rounds (after 5 s, then 10 s more): one write each, the first typed.
    account.advance(5);
    account.advance(10);
    EXPECT_EQ(sentCommands(sync), (std::vector<std::string>{"command.1", "command.2", "command.3", "command.4",
                                                            "command.1", "command.1"}));
    EXPECT_EQ(edits.owedTypedWrites().size(), 4u);

    // The server takes writes again: the next round's one lands, and the rest follow it.
    sync.lands = true;
    account.advance(20);
    EXPECT_EQ(sentCommands(sync), (std::vector<std::string>{"command.1", "command.2", "command.3", "command.4",
                                                            "command.1", "command.1", "command.1", "command.2",
                                                            "command.3", "command.4"}));
    EXPECT_TRUE(edits.owedTypedWrites().empty());
}

// A kept file that does not read whole is moved aside unchanged and said where the person
// looks: a notice among the hand-backs, shown in every project, until dismissed.
TEST(SharedKeptFile, AFileThatDoesNotReadWholeIsSetAsideUnchangedAndSaid) {
    const auto owedOf = [](const std::string& id, const std::string& text, const ProjectID& project) {
        return OwedSharedWrite{comment(id, text), project};
    };
    struct Case {
        const char* name;
        // The file's text, for the account's first project.
        std::function<std::string(const ProjectID&)> content;
        // How many owed writes the start takes from it.
        std::size_t owed;
    };
    const std::vector<Case> cases = {
        {"not JSON", [](const ProjectID&) { return std::string("{\"schemaVersion\":1,\"records\":[tru"); }, 0},
        {"two owed writes of one command",
         [&](const ProjectID& project) {
             return json::serialize(json::encode(KeptSharedEdits::keeping(
                 {}, {}, {owedOf("command.a", "First", project), owedOf("command.a", "Typed again", project)})));
         },
         1},
        {"an owed write that does not decode",
         [&](const ProjectID& project) {
             std::string text = json::serialize(
                 json::encode(KeptSharedEdits::keeping({}, {}, {owedOf("command.a", "First", project)})));
             text.replace(text.find(R"("owedWrites":[)") + 14, 0, R"({"command":{"nothing":{}},"projectID":"p"},)");
             return text;
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Account account;
        const ProjectID project = account.firstProject();
        const std::string content = c.content(project);
        testing::writeFile(account.keptFile(), content);

        auto store = account.open();
        const auto& handBacks = store->sharedBoard().sharedEditHandBacks();
        ASSERT_EQ(handBacks.size(), 1u);
        EXPECT_TRUE(handBacks.front().message.starts_with("Some unsent shared edits could not be read."))
            << handBacks.front().message;
        EXPECT_FALSE(handBacks.front().projectID);
        EXPECT_EQ(handBacks.front().copyableText(), "");
        EXPECT_EQ(store->sharedBoard().sharedEditSession().owedTypedWrites().size(), c.owed);
        // Kept aside exactly as it was.
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(account.keptFile().parent_path())) {
            if (entry.path().filename().string().starts_with("kept-shared-edits.unreadable-")) aside.push_back(entry.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(testing::readFile(aside.front()), content);

        store->sharedBoard().dismissSharedEditHandBack(handBacks.front().id);
        EXPECT_TRUE(store->sharedBoard().sharedEditHandBacks().empty());
    }
}

// Taking back the comment of a hand-back that also holds a title and a blocker's what
// gives those back too: they stay, to be copied, until dismissed; the comment stays in the
// kept file until it is sent.
TEST(SharedEditHandBacks, TakingBackATypedWriteLeavesTheHandBacksOtherTexts) {
    Account account;
    const ProjectID project = account.firstProject();
    SharedEditHandBack mixed{7, WorkItemID("work.a"), "Typed title", std::nullopt, "Typed what", "Not saved.", project};
    mixed.command = comment("command.c", "Typed comment");
    ASSERT_TRUE(KeptSharedEditsStore(account.keptFile()).save(KeptSharedEdits::keeping({}, {mixed})));

    auto store = account.open();
    EXPECT_EQ(store->assumptions().takeReturnedText(AssumptionID("assumption.a")), "Typed comment");
    const auto& handBacks = store->sharedBoard().sharedEditHandBacks();
    ASSERT_EQ(handBacks.size(), 1u);
    EXPECT_EQ(handBacks.front().copyableText(), "Typed title\n\nTyped what");
    EXPECT_EQ(store->assumptions().takeReturnedText(AssumptionID("assumption.a")), std::nullopt);
    // The comment itself stays kept, out of sight, until it is sent from where it went.
    const auto kept = KeptSharedEditsStore(account.keptFile()).load();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->handBacks.size(), 2u);
    EXPECT_EQ(kept->handBacks.front().copyableText(), "Typed title\n\nTyped what");
    EXPECT_EQ(kept->handBacks.back().copyableText(), "Typed comment");
    EXPECT_EQ(store->sharedBoard().sharedEditSession().takenTypedTexts().size(), 1u);
}

// Typing kept for a project the account no longer has can never be sent: the next start
// hands it back, with its reason, where Settings shows it, rather than dropping it.
TEST(SharedEditHandBacks, TypingKeptForAProjectTheAccountNoLongerHasIsHandedBackAtTheNextStart) {
    Account account;
    (void)account.firstProject();
    const ProjectID gone("shared.00000000-0000-4000-8000-0000000000ff");
    SharedEditDraft draft{WorkItemID("work.a"), gone, SharedEditDraft::Text{}, std::nullopt, true};
    draft.text->type("Typed title", "");
    ASSERT_TRUE(KeptSharedEditsStore(account.keptFile())
                    .save(KeptSharedEdits::keeping({draft}, {}, {OwedSharedWrite{comment("command.c", "Typed comment"), gone}})));

    auto store = account.open();
    EXPECT_TRUE(store->sharedBoard().sharedEditSession().owedTypedWrites().empty());
    EXPECT_TRUE(store->sharedBoard().sharedEdits().empty());
    const auto stranded = store->projects().strandedHandBacks();
    ASSERT_EQ(stranded.size(), 2u);
    EXPECT_EQ(stranded[0].userText, "Typed comment");
    EXPECT_EQ(stranded[1].userText, "Typed title");
    for (const auto& notice : stranded) EXPECT_EQ(notice.headline, StrandedSharedWrites::goneSentence);
    const auto kept = KeptSharedEditsStore(account.keptFile()).load();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->handBacks.size(), 2u);
    EXPECT_TRUE(kept->owedWrites.empty());
}

}  // namespace shared_edit_session_owed_writes_tests
}  // namespace dovede

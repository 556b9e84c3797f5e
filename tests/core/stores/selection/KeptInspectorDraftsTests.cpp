// The typing the task inspector keeps belongs to a project of one account: it goes with its
// project, it is never shown to another account, and it comes back from the account's own
// file.
#include <gtest/gtest.h>

#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "support/AccountStoreHarness.hpp"

namespace dovede {
namespace kept_inspector_drafts_tests {

KeptInspectorDrafts::Composer composer(std::string title) {
    KeptInspectorDrafts::Composer made;
    made.title = std::move(title);
    made.createLane = WorkLane::inProgress;
    return made;
}

const std::vector<DraftAssumption> leaderOnly{DraftAssumption::make("", "Dana")};

struct Accounts {
    testing::AccountStoreHarness harness;
    std::unique_ptr<WorkspaceStore> store = harness.makeStore();

    KeptInspectorDraftsKeeper& kept() { return store->selection().keptInspectorDrafts(); }
    std::filesystem::path file(const std::string& email) const {
        return WorkspaceRuntimePaths(harness.accountFolder(SignedInAccount::accountKey(email))).keptInspectorDraftsURL();
    }
    // What the account's file holds once the writes owed have been made.
    std::optional<KeptInspectorDrafts> onDisk(const std::string& email) {
        harness.scheduler.advance(KeptInspectorDraftsKeeper::writeDelaySeconds, harness.queue);
        return KeptInspectorDraftsStore(file(email)).inspect();
    }
};

TEST(KeptInspectorDrafts, KeptTypingGoesWithItsDeletedProject) {
    for (const bool deletedWhileOpen : {false, true}) {
        SCOPED_TRACE(deletedWhileOpen ? "deleted while open" : "deleted from elsewhere");
        Accounts accounts;
        accounts.harness.load(*accounts.store, "ann@example.com");
        const ProjectID stays = accounts.store->activeProjectID();
        const ProjectID goes = *accounts.store->projects().createProject("Party", false);
        accounts.kept().keepComposer(goes, composer("Book the band"));
        accounts.kept().keepAssumptionRows(goes, WorkItemID("work.catering"), leaderOnly);
        accounts.kept().keepComposer(stays, composer("Water the plants"));
        if (!deletedWhileOpen) accounts.store->projects().switchProject(stays);

        ASSERT_TRUE(accounts.store->projects().deleteLocalProject(goes));
        accounts.harness.queue.runUntilIdle();

        EXPECT_EQ(accounts.kept().composer(goes), nullptr);
        EXPECT_TRUE(accounts.kept().kept().assumptionRows.empty());
        ASSERT_NE(accounts.kept().composer(stays), nullptr);
        const auto disk = accounts.onDisk("ann@example.com");
        ASSERT_TRUE(disk);
        EXPECT_EQ(disk->composers.size(), 1u);
        EXPECT_TRUE(disk->composers.contains(stays));
        EXPECT_TRUE(disk->assumptionRows.empty());
    }
}

TEST(KeptInspectorDrafts, KeptTypingIsTheAccountsOwnAcrossSigningOut) {
    Accounts accounts;
    accounts.harness.load(*accounts.store, "ann@example.com");
    const ProjectID project = accounts.store->activeProjectID();
    accounts.kept().keepComposer(project, composer("Book the band"));
    accounts.kept().keepAssumptionRows(project, WorkItemID("work.catering"), leaderOnly);

    // Signing out writes ann's typing to her own file at once and forgets it here; what an
    // inspector going late would keep is not kept for whoever signs in next.
    servicesOf(*accounts.store).account.forgetPreviousAccountState();
    EXPECT_EQ(KeptInspectorDraftsStore(accounts.file("ann@example.com")).inspect()->composers.size(), 1u);
    EXPECT_EQ(accounts.kept().kept(), KeptInspectorDrafts{});
    accounts.kept().keepComposer(project, composer("Late"));
    EXPECT_EQ(accounts.kept().kept(), KeptInspectorDrafts{});

    accounts.harness.load(*accounts.store, "bob@example.org");
    EXPECT_EQ(accounts.kept().kept(), KeptInspectorDrafts{});
    EXPECT_FALSE(accounts.store->selection().isCreatingTask());
    EXPECT_FALSE(std::filesystem::exists(accounts.file("bob@example.org")));

    // ann again: her unfinished task opens again with her row kept for its task.
    servicesOf(*accounts.store).account.forgetPreviousAccountState();
    accounts.harness.load(*accounts.store, "ann@example.com");
    ASSERT_NE(accounts.kept().composer(project), nullptr);
    EXPECT_EQ(accounts.kept().composer(project)->title, "Book the band");
    EXPECT_EQ(accounts.kept().kept().assumptionRows.size(), 1u);
    EXPECT_TRUE(accounts.store->selection().isCreatingTask());
    EXPECT_EQ(accounts.store->selection().creationLane(), WorkLane::inProgress);
}

// A damaged file is set aside at the start and said once, in the store's error; the
// account starts without it and writes a fresh file.
TEST(KeptInspectorDrafts, ADamagedFileIsSetAsideAndSaidOnce) {
    Accounts accounts;
    testing::writeFile(accounts.file("ann@example.com"), "{\"schemaVersion\":1,\"composers\":[");
    accounts.harness.load(*accounts.store, "ann@example.com");
    ASSERT_TRUE(accounts.store->lastError());
    EXPECT_NE(accounts.store->lastError()->find("kept-inspector-drafts.unreadable.json"), std::string::npos);
    EXPECT_EQ(testing::readFile(accounts.file("ann@example.com").parent_path() / "kept-inspector-drafts.unreadable.json"),
              "{\"schemaVersion\":1,\"composers\":[");

    accounts.kept().keepComposer(accounts.store->activeProjectID(), composer("Book the band"));
    ASSERT_TRUE(accounts.onDisk("ann@example.com"));
    EXPECT_EQ(accounts.onDisk("ann@example.com")->composers.size(), 1u);
    // Another start of the same account says nothing more.
    servicesOf(*accounts.store).account.forgetPreviousAccountState();
    accounts.store->setLastError(std::nullopt);
    accounts.harness.load(*accounts.store, "bob@example.org");
    accounts.harness.load(*accounts.store, "ann@example.com");
    EXPECT_EQ(accounts.store->lastError(), std::nullopt);
}

}  // namespace kept_inspector_drafts_tests
}  // namespace dovede

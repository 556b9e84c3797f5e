#include <gtest/gtest.h>

#include <unistd.h>

#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace kept_inspector_drafts_store_tests {

namespace fs = std::filesystem;
using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

const UUID rowID = *UUID::parse("AAAAAAAA-0000-4000-8000-000000000001");

KeptInspectorDrafts sample() {
    KeptInspectorDrafts drafts;
    drafts.assumptionRows[{ProjectID("project.p"), WorkItemID("work.a")}] = {DraftAssumption{rowID, "", "Dana"}};
    KeptInspectorDrafts::Composer composer;
    composer.title = "Book the band";
    composer.summary = "Two sets";
    composer.createLane = WorkLane::inProgress;
    composer.blockerKind = BlockerKind::decision;
    composer.blockerWho = "Eli";
    composer.draftAssumptions = {DraftAssumption{rowID, "Hall is free", ""}};
    drafts.composers[ProjectID("project.p")] = composer;
    return drafts;
}

class KeptInspectorDraftsStoreTests : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    fs::path url = folder / "account" / "kept-inspector-drafts.json";
    KeptInspectorDraftsStore store{url};
};

TEST_F(KeptInspectorDraftsStoreTests, WhatIsSavedReadsBackOwnerOnlyAndNothingKeptRemovesTheFile) {
    KeptInspectorDrafts drafts = sample();
    // A picked file's path is never written: read back, it would make the app read
    // whatever file it names.
    drafts.composers.begin()->second.draftAttachments = {DraftTaskAttachment{rowID, "/home/ann/.ssh/id_ed25519"}};
    ASSERT_TRUE(store.save(drafts));
    EXPECT_EQ(fs::status(url).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(url).find("id_ed25519"), std::string::npos);

    const auto loaded = store.load();
    EXPECT_EQ(loaded.setAsideNotice, std::nullopt);
    EXPECT_EQ(loaded.drafts, sample());
    EXPECT_EQ(store.inspect(), sample());

    ASSERT_TRUE(store.save(KeptInspectorDrafts{}));
    EXPECT_TRUE(folderEntries(url.parent_path()).empty());
    EXPECT_EQ(store.load().drafts, KeptInspectorDrafts{});
}

// A file that does not read whole is set aside beside itself, said once, and what did read
// of it is kept; a file past the byte bound is refused before any of it is read.
TEST_F(KeptInspectorDraftsStoreTests, AFileThatDoesNotReadWholeIsSetAsideAndSaidOnce) {
    const std::string goodComposer =
        R"({"projectID":"project.p","title":"Book the band","summary":"","createLane":"backlog","blockerWho":"","blockerWhat":"","draftAssumptions":[]})";
    struct Case {
        const char* name;
        std::string content;
        std::size_t composersRead;
    };
    const Case cases[] = {
        {"not JSON", "{\"schemaVersion\":1,", 0},
        {"another version", R"({"schemaVersion":2,"assumptionRows":[],"composers":[]})", 0},
        {"one composer that does not read",
         R"({"schemaVersion":1,"assumptionRows":[],"composers":[)" + goodComposer + R"(,{"projectID":7}]})", 1},
        {"rows of a task that do not read",
         R"({"schemaVersion":1,"assumptionRows":[{"projectID":"p","itemID":"w","rows":[{"id":"x"}]}],"composers":[)" +
             goodComposer + "]}",
         1},
        {"past the byte bound", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(url.parent_path());
        writeFile(url, c.content);
        if (c.content.empty()) {
            ASSERT_EQ(::truncate(url.c_str(), static_cast<off_t>(KeptInspectorDraftsStore::maximumFileBytes + 1)), 0);
        }
        EXPECT_EQ(store.inspect(), std::nullopt);

        const auto loaded = store.load();
        EXPECT_EQ(loaded.drafts.composers.size(), c.composersRead);
        ASSERT_TRUE(loaded.setAsideNotice);
        EXPECT_NE(loaded.setAsideNotice->find("kept-inspector-drafts.unreadable.json"), std::string::npos);
        EXPECT_TRUE(loaded.writable);
        EXPECT_EQ(folderEntries(url.parent_path()), std::vector<std::string>{"kept-inspector-drafts.unreadable.json"});
        if (!c.content.empty()) {
            EXPECT_EQ(readFile(url.parent_path() / "kept-inspector-drafts.unreadable.json"), c.content);
        }
        // Said once: the file is out of the way, and the next read finds none.
        EXPECT_EQ(store.load().setAsideNotice, std::nullopt);
    }
}

}  // namespace kept_inspector_drafts_store_tests
}  // namespace dovede

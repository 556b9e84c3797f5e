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
    // A row refused with the server's reason keeps it.
    drafts.assumptionRows[{ProjectID("project.p"), WorkItemID("work.a")}] = {
        DraftAssumption{rowID, "", "Dana", "\u201CDana\u201D looks the same as a member's name."}};
    KeptInspectorDrafts::Composer composer;
    composer.title = "Book the band";
    composer.summary = "Two sets";
    composer.createLane = WorkLane::inProgress;
    composer.blockerKind = BlockerKind::decision;
    composer.blockerWho = "Eli";
    composer.blockerWhoRefused = true;
    composer.draftAssumptions = {DraftAssumption{rowID, "Hall is free", ""}};
    drafts.composers[ProjectID("project.p")] = composer;
    // A blocker's Who the shared project could not take is kept as typed.
    drafts.refusedBlockerWhos[{ProjectID("project.p"), WorkItemID("work.b")}] = "Hire firm";
    // So is a Who chosen while the blocker's What was blank.
    drafts.blockerWhosAwaitingWhat[{ProjectID("project.p"), WorkItemID("work.c")}] = "Cara";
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

// A refusal kept with a row is a sentence the store said: a file holding a longer one gives
// it back cut to the bound it is kept with, whole characters kept.
TEST_F(KeptInspectorDraftsStoreTests, ARowsRefusalComesBackCutToItsBound) {
    std::string refusal;
    for (std::size_t n = 0; n < 3 * DraftAssumption::maximumRefusalScalars; ++n) refusal += "\xE2\x82\xAC";
    writeFile(url, R"({"schemaVersion":1,"composers":[],"assumptionRows":[{"projectID":"project.p","itemID":"work.a","rows":[{"id":"AAAAAAAA-0000-4000-8000-000000000001","title":"","bossName":"Dana","refusal":")" +
                       refusal + R"("}]}]})");
    const auto loaded = store.load();
    EXPECT_EQ(loaded.setAsideNotice, std::nullopt);
    const auto& rows = loaded.drafts.assumptionRows.at({ProjectID("project.p"), WorkItemID("work.a")});
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0].refusal);
    EXPECT_EQ(*rows[0].refusal, refusal.substr(0, 3 * DraftAssumption::maximumRefusalScalars));
}

// A file written by something else may hold a text of any length up to the file's bound;
// each comes back cut to what its editor holds, whole characters kept, and the file reads.
TEST_F(KeptInspectorDraftsStoreTests, TextsPastTheEditorsBoundsComeBackCutToThem) {
    // Filled to the file's bound, less room for the rest of the document.
    const std::size_t room = KeptInspectorDraftsStore::maximumFileBytes - 4096;
    auto repeated = [room](std::string_view unit) {
        std::string text;
        text.reserve(room);
        while (text.size() + unit.size() <= room) text += unit;
        return text;
    };
    auto repeat = [](std::string_view unit, std::size_t times) {
        std::string text;
        for (std::size_t n = 0; n < times; ++n) text += unit;
        return text;
    };
    // A title whose characters each take two scalars, after one of one: the thousandth
    // scalar would split a character, so 999 are kept.
    const std::string combined = "e\xCC\x81";
    struct Case {
        const char* name;
        const char* member;
        std::string text;
        std::string expected;
        std::string KeptInspectorDrafts::Composer::*field;
    };
    const Case cases[] = {
        {"title", "title", "a" + repeated(combined), "a" + repeat(combined, 499), &KeptInspectorDrafts::Composer::title},
        // Three bytes a character: 21,845 of them take 65,535 bytes.
        {"summary", "summary", repeated("\xE2\x82\xAC"), repeat("\xE2\x82\xAC", 21'845),
         &KeptInspectorDrafts::Composer::summary},
        {"a blocker's what", "blockerWhat", repeated("x"), std::string(1'000, 'x'),
         &KeptInspectorDrafts::Composer::blockerWhat},
        {"a blocker's who", "blockerWho", repeated("x"), std::string(1'000, 'x'),
         &KeptInspectorDrafts::Composer::blockerWho},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string composer = R"({"projectID":"project.p","title":"","summary":"","createLane":"backlog","blockerWho":"","blockerWhat":"","draftAssumptions":[]})";
        const std::string empty = std::string("\"") + c.member + "\":\"\"";
        composer.replace(composer.find(empty), empty.size(), std::string("\"") + c.member + "\":\"" + c.text + "\"");
        writeFile(url, R"({"schemaVersion":1,"assumptionRows":[],"composers":[)" + composer + "]}");
        ASSERT_LE(fs::file_size(url), KeptInspectorDraftsStore::maximumFileBytes);

        const auto loaded = store.load();
        EXPECT_EQ(loaded.setAsideNotice, std::nullopt);
        ASSERT_EQ(loaded.drafts.composers.size(), std::size_t(1));
        const std::string& restored = loaded.drafts.composers.begin()->second.*(c.field);
        EXPECT_EQ(restored.size(), c.expected.size());
        EXPECT_TRUE(restored == c.expected);
    }

    // An assumption row's sentence and leader, the short texts of a task's rows.
    writeFile(url, R"({"schemaVersion":1,"composers":[],"assumptionRows":[{"projectID":"project.p","itemID":"work.a","rows":[{"id":"AAAAAAAA-0000-4000-8000-000000000001","title":")" +
                       std::string(room / 2, 'y') + R"(","bossName":")" + std::string(room / 2 - 1024, 'z') + R"("}]}]})");
    const auto loaded = store.load();
    EXPECT_EQ(loaded.setAsideNotice, std::nullopt);
    ASSERT_EQ(loaded.drafts.assumptionRows.size(), std::size_t(1));
    const auto& rows = loaded.drafts.assumptionRows.begin()->second;
    ASSERT_EQ(rows.size(), std::size_t(1));
    EXPECT_TRUE(rows.front().title == std::string(1'000, 'y'));
    EXPECT_TRUE(rows.front().bossName == std::string(1'000, 'z'));
}

}  // namespace kept_inspector_drafts_store_tests
}  // namespace dovede

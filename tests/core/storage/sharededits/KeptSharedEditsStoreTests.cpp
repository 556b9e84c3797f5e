#include <gtest/gtest.h>

#include "core/storage/sharededits/KeptSharedEditsJson.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace kept_shared_edits_store_tests {

using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

const Instant reference = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z

SharedEditDraft draft(std::string item, bool owed = false) {
    return SharedEditDraft{WorkItemID(std::move(item)), ProjectID("project.p"), std::nullopt, std::nullopt, owed};
}

constexpr const char* goodDraft = R"({"itemID":"work.a","projectID":"project.p","isOwed":true})";

class KeptSharedEditsStoreTests : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    std::filesystem::path url = folder / "account" / "kept-shared-edits.json";
    KeptSharedEditsStore store{url, [] { return reference; }};
};

TEST(KeptSharedEdits, KeepingMarksEveryDraftOwedAndOrdersByTask) {
    const SharedEditHandBack handBack{1, WorkItemID("work.z"), std::nullopt, std::nullopt, std::nullopt, "m"};
    auto first = draft("work.b");
    first.blocker = BlockerAutosaveDraft{std::nullopt, "first", ""};
    auto second = draft("work.b");
    second.blocker = BlockerAutosaveDraft{std::nullopt, "second", ""};
    const auto kept = KeptSharedEdits::keeping({first, draft("work.a", true), second}, {handBack});

    ASSERT_EQ(kept.records.size(), 3u);
    EXPECT_EQ(kept.records[0].itemID, WorkItemID("work.a"));
    EXPECT_EQ(kept.records[1].blocker->who, "first");
    EXPECT_EQ(kept.records[2].blocker->who, "second");
    for (const auto& record : kept.records) EXPECT_TRUE(record.isOwed);
    EXPECT_EQ(kept.handBacks, std::vector{handBack});
    EXPECT_EQ(kept.schemaVersion, 1);
}

TEST_F(KeptSharedEditsStoreTests, SavedFileIsCompactWithSortedKeysAndReadsBack) {
    const auto kept = KeptSharedEdits::keeping({draft("work.a")}, {});
    auto saved = store.save(kept);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, KeptSharedEditsStore::Report{});
    EXPECT_EQ(readFile(url), R"({"handBacks":[],"records":[{"isOwed":true,"itemID":"work.a","projectID":"project.p"}],"schemaVersion":1})");
    EXPECT_EQ(store.load(), kept);
    EXPECT_EQ(folderEntries(url.parent_path()), std::vector<std::string>{"kept-shared-edits.json"});
}

// Typed writes still owed and typed hand-backs keep their whole command, identifier and
// all, so that the next start sends the same command; a file written before them reads as
// it did.
TEST_F(KeptSharedEditsStoreTests, OwedTypedWritesAndTheirHandBacksReadBackWhileOlderFilesStillLoad) {
    const WorkspaceCommand comment = WorkspaceCommand::CommentOnAssumption{
        WorkspaceCommandID("command.c"), AssumptionID("assumption.a"), std::nullopt, "Friday is fine"};
    SharedEditHandBack handBack{1, WorkItemID(""), std::nullopt, std::nullopt, std::nullopt, "Refused."};
    handBack.projectID = ProjectID("project.p");
    handBack.command = comment;
    const auto kept = KeptSharedEdits::keeping({}, {handBack}, {OwedSharedWrite{comment, ProjectID("project.p")}});
    ASSERT_TRUE(store.save(kept));
    EXPECT_EQ(store.load(), kept);
    EXPECT_EQ(store.load()->owedWrites.front().command.id(), WorkspaceCommandID("command.c"));
    EXPECT_EQ(handBack.copyableText(), "Friday is fine");

    writeFile(url, std::string(R"({"schemaVersion":1,"records":[)") + goodDraft + "]}");
    const auto older = store.load();
    ASSERT_TRUE(older);
    EXPECT_EQ(older->records.size(), 1u);
    EXPECT_TRUE(older->owedWrites.empty());
}

TEST_F(KeptSharedEditsStoreTests, LoadingIsLossyAndNeverFails) {
    struct Case {
        std::string content;
        std::optional<std::size_t> records;  // absent: the whole file reads as absent
        std::size_t handBacks = 0;
    };
    const std::string damagedDraft = R"({"itemID":"work.b","projectID":"project.p"})";
    const std::string handBack = R"({"id":1,"itemID":"work.a","message":"m"})";
    const Case cases[] = {
        {R"({"schemaVersion":1,"records":[)" + std::string(goodDraft) + "," + damagedDraft + "," + goodDraft + "]}", 2},
        {R"({"schemaVersion":1,"records":[],"handBacks":7})", 0},
        {R"({"schemaVersion":1,"records":[],"handBacks":[)" + handBack + R"(,{"id":"x"}]})", 0, 1},
        {R"({"schemaVersion":1,"handBacks":[]})", std::nullopt},
        {R"({"schemaVersion":1,"records":{}})", std::nullopt},
        {R"({"schemaVersion":2,"records":[]})", std::nullopt},
        {R"({"schemaVersion":"1","records":[]})", std::nullopt},
        {"garbage", std::nullopt},
    };
    EXPECT_FALSE(store.load());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(url, c.content);
        auto loaded = store.load();
        ASSERT_EQ(loaded.has_value(), c.records.has_value());
        if (loaded) {
            EXPECT_EQ(loaded->records.size(), *c.records);
            EXPECT_EQ(loaded->handBacks.size(), c.handBacks);
        }
        EXPECT_EQ(readFile(url), c.content);
    }
}

// The lists are read an element at a time; whatever the layout, the file reads as the whole
// parser reads it, and a shape left to that parser (a key twice, a byte order mark) too.
TEST_F(KeptSharedEditsStoreTests, ElementByElementReadsWhatTheWholeParserReads) {
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::size_t> records;  // absent: the whole file reads as absent
        std::size_t handBacks = 0;
    };
    const std::string draft(goodDraft);
    const std::string handBack = R"({"id":1,"itemID":"work.a","message":"m"})";
    const Case cases[] = {
        {"laid out on lines", "{\n  \"schemaVersion\" : 1 ,\n  \"records\" : [ " + draft + " ,\n " + draft +
                                  " ] ,\n  \"handBacks\" : [\n" + handBack + "\n]\n}\n",
         2, 1},
        {"a member it does not read", R"({"later":{"a":[1,2,{"b":null}]},"schemaVersion":1,"records":[)" + draft + "]}", 1},
        {"a member it does not read that is not JSON", R"({"later":[1,],"schemaVersion":1,"records":[]})", std::nullopt},
        {"an element that is not JSON", R"({"schemaVersion":1,"records":[{"itemID":}]})", std::nullopt},
        {"an escaped key", R"({"schema\u0056ersion":1,"records":[)" + draft + "]}", 1},
        {"text after the document", R"({"schemaVersion":1,"records":[]} x)", std::nullopt},
        {"a key twice, the parser's last", R"({"schemaVersion":1,"records":[],"records":[)" + draft + "]}", 1},
        {"a byte order mark", "\xEF\xBB\xBF" R"({"schemaVersion":1,"records":[)" + draft + "]}", 1},
        {"a string holding brackets and quotes",
         R"({"schemaVersion":1,"records":[],"handBacks":[{"id":1,"itemID":"work.a","message":"a ] } \" , [ {"}]})", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(url, c.content);
        const auto loaded = store.load();
        ASSERT_EQ(loaded.has_value(), c.records.has_value());
        if (loaded) {
            EXPECT_EQ(loaded->records.size(), *c.records);
            EXPECT_EQ(loaded->handBacks.size(), c.handBacks);
        }
    }
}

TEST_F(KeptSharedEditsStoreTests, AnIncompleteFileIsMovedAsideBeforeTheFirstRewriteAndReportedOnce) {
    const std::string newerVersion = R"({"schemaVersion":2,"records":[],"drafts":["precious"]})";
    writeFile(url, newerVersion);

    auto first = store.save(KeptSharedEdits::keeping({draft("work.a")}, {}));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->setAsideNotice);
    EXPECT_EQ(*first->setAsideNotice,
              "Some unsent shared edits could not be read. They were kept in "
              "\u201ckept-shared-edits.unreadable-20260522T120000Z.json\u201d in the account folder.");
    EXPECT_EQ(readFile(url.parent_path() / "kept-shared-edits.unreadable-20260522T120000Z.json"), newerVersion);
    ASSERT_TRUE(store.load());

    auto second = store.save(KeptSharedEdits::keeping({}, {}));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->setAsideNotice);
    EXPECT_EQ(folderEntries(url.parent_path()),
              (std::vector<std::string>{"kept-shared-edits.json", "kept-shared-edits.unreadable-20260522T120000Z.json"}));
}

TEST_F(KeptSharedEditsStoreTests, ADraftThatDoesNotReadIsKeptAsideEvenThoughTheRestLoads) {
    const std::string partlyDamaged = R"({"schemaVersion":1,"records":[)" + std::string(goodDraft) + R"(,{"itemID":1}]})";
    writeFile(url, partlyDamaged);
    writeFile(url.parent_path() / "kept-shared-edits.unreadable-20260522T120000Z.json", "earlier");

    auto report = store.clear();
    ASSERT_TRUE(report.setAsideNotice);
    EXPECT_NE(report.setAsideNotice->find("kept-shared-edits.unreadable-20260522T120000Z-2.json"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(url));
    EXPECT_EQ(readFile(url.parent_path() / "kept-shared-edits.unreadable-20260522T120000Z-2.json"), partlyDamaged);
    EXPECT_EQ(readFile(url.parent_path() / "kept-shared-edits.unreadable-20260522T120000Z.json"), "earlier");
}

OwedSharedWrite owedComment(const std::string& commandID, const std::string& text) {
    return OwedSharedWrite{WorkspaceCommand::CommentOnAssumption{WorkspaceCommandID(commandID),
                                                                 AssumptionID("assumption.a"), std::nullopt, text},
                           ProjectID("project.p")};
}

// Owed writes are what the person typed and the server has not taken: a file with one the
// reader cannot take (one that does not decode, or two of one command, of which only one
// could be sent) is moved aside as it is at the next write, and said, never rewritten
// without them.
TEST_F(KeptSharedEditsStoreTests, OwedWritesThatCollideOrDoNotDecodeSetTheFileAsideUnchanged) {
    const std::string good =
        json::serialize(json::encode(KeptSharedEdits::keeping({}, {}, {owedComment("command.a", "First")})));
    const std::string collide = json::serialize(json::encode(KeptSharedEdits::keeping(
        {}, {}, {owedComment("command.a", "First"), owedComment("command.a", "Typed again")})));
    std::string broken = good;
    broken.replace(broken.find(R"("owedWrites":[)") + 14, 0, R"({"command":7,"projectID":"project.p"},)");
    struct Case {
        const char* name;
        std::string content;
    };
    for (const Case& c : {Case{"two owed writes of one command", collide}, Case{"an owed write that does not decode", broken}}) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder scratch;
        const auto path = scratch / "kept-shared-edits.json";
        writeFile(path, c.content);
        KeptSharedEditsStore kept{path, [] { return reference; }};
        // What reads is still offered...
        ASSERT_TRUE(kept.load());
        EXPECT_EQ(kept.load()->owedWrites.front().command.id(), WorkspaceCommandID("command.a"));
        // ...and the file itself is kept aside as it was before anything replaces it.
        auto saved = kept.save(*kept.load());
        ASSERT_TRUE(saved);
        ASSERT_TRUE(saved->setAsideNotice);
        EXPECT_EQ(readFile(scratch / "kept-shared-edits.unreadable-20260522T120000Z.json"), c.content);
    }
}

// Every write the server has not taken is kept, however many: what this program writes
// reads back whole at the next start, and what it would not read back is never written.
TEST_F(KeptSharedEditsStoreTests, ManyOwedWritesReadBackWholeAndAFileTheReaderWouldRefuseIsNeverWritten) {
    std::vector<OwedSharedWrite> owed;
    for (int n = 0; n < 8200; ++n) owed.push_back(owedComment("command." + std::to_string(n), "Comment " + std::to_string(n)));
    const auto many = KeptSharedEdits::keeping({}, {}, owed);
    ASSERT_TRUE(store.save(many));
    const auto read = store.load();
    ASSERT_TRUE(read) << "the next start reads nothing";
    EXPECT_EQ(read->owedWrites.size(), 8200u);
    EXPECT_EQ(*read, many);

    // A draft whose sent titles are many tiny strings: more elements than a file of its size
    // may hold. The save fails and the file of the owed writes stays as it was.
    SharedEditDraft tiny = draft("work.a");
    tiny.text = SharedEditDraft::Text{};
    for (int n = 0; n < 300000; ++n) tiny.text->sentTitles.insert(std::to_string(n));
    const std::string before = readFile(url);
    const auto refused = store.save(KeptSharedEdits::keeping({tiny}, {}, owed));
    ASSERT_FALSE(refused);
    EXPECT_EQ(readFile(url), before);
    EXPECT_EQ(store.load(), many);
}

// An owed decision keeps what it was made on across quitting. A file of an older build has
// none, and one whose basis does not read keeps the decision without it: either way the
// text is there at the next start, to be handed back rather than sent.
TEST_F(KeptSharedEditsStoreTests, AnOwedDecisionKeepsItsBasisAndOneWithoutOrUnreadableIsStillRead) {
    OwedSharedWrite confirm{WorkspaceCommand::ResolveAssumption{WorkspaceCommandID("command.c"), AssumptionID("assumption.a"),
                                                                std::nullopt, AssumptionResolutionOutcome::kept, "Forty"},
                            ProjectID("project.p")};
    confirm.basis = DecisionBasis{DecisionBasis::OnAssumption{AssumptionID("assumption.a"), AssumptionState::operating(), 2},
                                  17};
    OwedSharedWrite words{WorkspaceCommand::UpdateBlocker{WorkspaceCommandID("command.w"), WorkItemID("work.a"),
                                                          BlockerKind::dependency, "By noon", PersonID("person.bob")},
                          ProjectID("project.p")};
    words.basis = DecisionBasis{
        DecisionBasis::OnBlocker{WorkItemID("work.a"), DecisionBasis::OnBlocker::Read{PersonID("person.bob"), "Proofs"},
                                 false},
        9};
    const auto kept = KeptSharedEdits::keeping({}, {}, {confirm, words});
    ASSERT_TRUE(store.save(kept));
    EXPECT_EQ(store.load(), kept);

    std::string text = json::serialize(json::encode(kept));
    const auto basis = text.find(R"("basis":)");
    ASSERT_NE(basis, std::string::npos);
    // The first basis written as one that does not read, the second left out, as an older
    // build wrote it.
    text.replace(basis, 8, R"("basis":{"seen_through":"x"},"was":)");
    const auto second = text.find(R"("basis":)", basis + 40);
    ASSERT_NE(second, std::string::npos);
    text.replace(second, 8, R"("olderBasis":)");
    writeFile(url, text);
    const auto read = store.load();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->owedWrites.size(), 2u);
    EXPECT_EQ(read->owedWrites[0].command, confirm.command);
    EXPECT_EQ(read->owedWrites[0].basis, std::nullopt);
    EXPECT_EQ(read->owedWrites[1].command, words.command);
    EXPECT_EQ(read->owedWrites[1].basis, std::nullopt);
}

TEST_F(KeptSharedEditsStoreTests, ClearingRemovesAReadableFileAndIgnoresAMissingOne) {
    EXPECT_EQ(store.clear(), KeptSharedEditsStore::Report{});
    ASSERT_TRUE(store.save(KeptSharedEdits::keeping({draft("work.a")}, {})));
    EXPECT_EQ(store.clear(), KeptSharedEditsStore::Report{});
    EXPECT_TRUE(folderEntries(url.parent_path()).empty());
}

TEST_F(KeptSharedEditsStoreTests, ASaveThatCannotWriteFailsWithThePlatformErrorAndKeepsTheOldFile) {
    writeFile(folder / "blocked", "a file where the folder should be");
    KeptSharedEditsStore blocked{folder / "blocked" / "kept-shared-edits.json"};
    auto saved = blocked.save(KeptSharedEdits::keeping({}, {}));
    ASSERT_FALSE(saved);
    EXPECT_FALSE(saved.error().description.empty());

    // A folder in the file's place cannot be replaced by a file, nor is it moved aside.
    writeFile(url / "inside.txt", "kept");
    EXPECT_FALSE(store.save(KeptSharedEdits::keeping({}, {})));
    EXPECT_EQ(readFile(url / "inside.txt"), "kept");
    EXPECT_EQ(folderEntries(url.parent_path()), std::vector<std::string>{"kept-shared-edits.json"});
}

}  // namespace kept_shared_edits_store_tests
}  // namespace dovede

/*
 * Checks the store that keeps one pending import receipt in a JSON file. The tests save, load and
 * remove through the store, or write bytes straight to its path to see what a load makes of them.
 * A load has three outcomes: no receipt, a receipt, or an error whose sentence tells a foreign
 * version from unreadable data. Removal reads the file first, so it fails with the same error as a
 * load and leaves a file it cannot read in place.
 */
#include <gtest/gtest.h>

#include "core/importing/PendingWorkspaceImportV1Json.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "support/ScratchFolder.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace pending_workspace_import_store_tests {

using testing::readFile;
using testing::writeFile;

PendingWorkspaceImportV1 receipt() {
    PendingWorkspaceImportV1 r;
    r.attemptID = ImportAttemptID{*UUID::parse("11111111-2222-3333-4444-555555555555")};
    r.clientImportID = *UUID::parse("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
    r.normalizedContentDigest = std::string(64, 'a');
    r.sourceFingerprint = std::string(64, 'b');
    r.destinationName = "Launch";
    // The quarter second is there to be lost: a saved receipt comes back at 801144000 exactly,
    // which is 2026-05-22T12:00:00Z.
    r.recordedAt = Instant::fromReferenceSeconds(801144000).addingMicroseconds(250'000);
    return r;
}

// The change is made to the JSON rather than to the receipt, so a test can drop a key or store a
// value of the wrong type or range.
std::string documentWith(const std::function<void(nlohmann::json&)>& change) {
    auto document = json::encode(receipt());
    change(document);
    return json::serialize(document);
}

class PendingWorkspaceImportStoreTests : public ::testing::Test {
protected:
    // The order of these members matters: they are initialised from top to bottom, url is built
    // from folder and store from url. GoogleTest makes a new fixture object for each test, so no
    // receipt carries over.
    testing::ScratchFolder folder;
    std::filesystem::path url = folder / "account" / "pending-workspace-import.json";
    PendingWorkspaceImportStore store{url};
};

TEST_F(PendingWorkspaceImportStoreTests, NoFileLoadsAbsentAndRemovesNothing) {
    auto loaded = store.load();
    // The outer result says whether the load worked and the inner one whether there is a receipt.
    // A missing file is a success with nothing inside, and removing from it succeeds as well.
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(*loaded);
    EXPECT_TRUE(store.remove(receipt().clientImportID));
}

TEST_F(PendingWorkspaceImportStoreTests, ASavedReceiptReadsBackToTheWholeSecond) {
    ASSERT_TRUE(store.save(receipt()));
    auto expected = receipt();
    expected.recordedAt = expected.recordedAt.truncatedToWholeSeconds();
    auto loaded = store.load();
    ASSERT_TRUE(loaded && *loaded);
    EXPECT_EQ(**loaded, expected);
    const auto bytes = readFile(url);
    // Compares positions in the text, so the order of the written keys is checked along with their
    // names.
    EXPECT_LT(bytes.find("\"attempt_id\""), bytes.find("\"client_import_id\""));
    EXPECT_NE(bytes.find("\n"), std::string::npos);
    // No temporary file is left beside the receipt after a save.
    EXPECT_FALSE(std::filesystem::exists(folder / "account" / ".pending-workspace-import.json.tmp"));
}

// The receipt and the folder made for it are the account's alone, whatever the umask.
TEST_F(PendingWorkspaceImportStoreTests, TheReceiptIsWrittenPrivately) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(store.save(receipt()));
    ASSERT_TRUE(store.save(receipt()));  // replacing keeps it so
    // The mask keeps only the nine permission bits. The comparison is exact, so the file must be
    // 0600 and its folder 0700, and one extra bit fails the test.
    EXPECT_EQ(fs::status(url).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(url.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PendingWorkspaceImportStoreTests, LenientDatesAreAccepted) {
    writeFile(url, documentWith([](auto& j) { j["recorded_at"] = "2026-05-22T12:00:00.123456Z"; }));
    auto loaded = store.load();
    ASSERT_TRUE(loaded && *loaded);
    // Compared in whole seconds, as the text carries a fraction of .123456 that the expected
    // instant does not have.
    EXPECT_EQ((*loaded)->recordedAt.wholeUnixSeconds(), Instant::fromReferenceSeconds(801144000).wholeUnixSeconds());
}

TEST_F(PendingWorkspaceImportStoreTests, UnreadableOrForeignReceiptsFailAndStay) {
    struct Case {
        std::string content;
        const char* sentence;
    };
    // Any version text other than the expected one gets the "newer" sentence, even one ending in
    // v0, while a missing version counts as unreadable.
    const Case cases[] = {
        {documentWith([](auto& j) { j["contract_version"] = "dovede.pending-workspace-import.v0"; }),
         "A pending import was created by a newer Dovede version."},
        {documentWith([](auto& j) { j["contract_version"] = "something else"; }),
         "A pending import was created by a newer Dovede version."},
        {"not json", "Pending import recovery data could not be read."},
        {documentWith([](auto& j) { j.erase("contract_version"); }), "Pending import recovery data could not be read."},
        {documentWith([](auto& j) { j["destination_index"] = -3; }), "Pending import recovery data could not be read."},
        {documentWith([](auto& j) { j["recorded_at"] = "yesterday"; }), "Pending import recovery data could not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(url, c.content);
        auto loaded = store.load();
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().errorDescription(), c.sentence);
        // The identifier given is the one the receipt was made with, so the refusal comes from the
        // content and not from a mismatch.
        auto removed = store.remove(receipt().clientImportID);
        ASSERT_FALSE(removed);
        EXPECT_EQ(removed.error(), loaded.error());
        // Checked after both calls, so neither the load nor the removal may touch the bytes.
        EXPECT_EQ(readFile(url), c.content);
    }
    EXPECT_EQ(PendingWorkspaceImportStoreError::removeFailed().errorDescription(),
              "Completed import recovery data could not be removed.");
}

// The receipt is read as the library's own parser reads its bytes, whatever the road the
// reader takes: the same receipt from the same text, the same files refused, up to the
// element bound.
TEST_F(PendingWorkspaceImportStoreTests, AReceiptIsReadAsItsBytesParse) {
    const std::string saved = documentWith([](auto&) {});
    // Drops the closing brace so that a case can add members and close the object itself. This
    // relies on the serialized text ending in that brace, with no newline after it.
    const std::string head = saved.substr(0, saved.size() - 1);
    // The receipt with a member it does not read, an array of zeros making the document
    // `count` elements.
    const auto elements = [&](std::size_t count) {
        // Starts with one zero and adds one at a time, measuring the text as it will look once
        // closed, until it has the wanted number of elements. The two cases below use this to land
        // exactly on the bound and one past it.
        std::string text = head + R"(,"zz":[0)";
        while (JsonNesting::extent(text + "]}").elements < count) text += ",0";
        return text + "]}";
    };
    const std::string corrupt = "Pending import recovery data could not be read.";
    const std::string newer = "A pending import was created by a newer Dovede version.";
    // Several cases come in pairs around one rule: a byte order mark is taken before the text but
    // not after it, a long text passes but damage behind it is still found, and of two versions
    // the last decides. A number too large for 64 bits matters only in a member that is read.
    const struct {
        const char* name;
        std::string bytes;
        // The sentence of the refusal; empty when the receipt is read.
        std::string refused;
    } cases[] = {
        {"as saved", saved, ""},
        {"a byte order mark before it", "\xEF\xBB\xBF" + saved, ""},
        {"bytes after a NUL that ends the text", saved + '\0' + "not JSON", ""},
        {"an integer past 64 bits in a member not read", head + R"(,"zz":100000000000000000000})", ""},
        {"a long text in a member not read", head + R"(,"zz":")" + std::string(40'000, 'x') + "\"}", ""},
        {"its version repeated, the last one read", R"({"contract_version":"other",)" + saved.substr(1), ""},
        {"as many elements as taken", elements(PendingWorkspaceImportStore::maximumElements), ""},
        {"one element more", elements(PendingWorkspaceImportStore::maximumElements + 1), corrupt},
        {"its version repeated, the last one foreign", head + R"(,"contract_version":"other"})", newer},
        {"an index past 64 bits", documentWith([](auto& j) { j["destination_index"] = 1e20; }), corrupt},
        {"a lone surrogate in a member not read", head + R"(,"zz":"\ud800"})", corrupt},
        {"damage after a long text", head + R"(,"zz":")" + std::string(40'000, 'x') + "\",}", corrupt},
        {"a byte order mark after it", saved + "\xEF\xBB\xBF", corrupt},
    };
    auto expected = receipt();
    expected.recordedAt = expected.recordedAt.truncatedToWholeSeconds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(url, c.bytes);
        const auto loaded = store.load();
        if (c.refused.empty()) {
            ASSERT_TRUE(loaded && *loaded);
            EXPECT_EQ(**loaded, expected);
        } else {
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.error().errorDescription(), c.refused);
        }
    }
}

TEST_F(PendingWorkspaceImportStoreTests, RemovingOnlyTakesAwayTheReceiptOfTheSameImport) {
    ASSERT_TRUE(store.save(receipt()));
    // A different identifier is not an error: the call succeeds and the receipt stays.
    EXPECT_TRUE(store.remove(*UUID::parse("00000000-0000-0000-0000-000000000001")));
    EXPECT_TRUE(std::filesystem::exists(url));
    EXPECT_TRUE(store.remove(receipt().clientImportID));
    EXPECT_FALSE(std::filesystem::exists(url));
}

TEST_F(PendingWorkspaceImportStoreTests, ASaveThatCannotCreateTheFolderFailsAndKeepsTheEarlierFile) {
    // A regular file stands where the store needs a folder, so the folder cannot be made.
    writeFile(folder / "blocked", "a file where the account folder should be");
    PendingWorkspaceImportStore blocked{folder / "blocked" / "pending-workspace-import.json"};
    auto saved = blocked.save(receipt());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().errorDescription(), "Pending import recovery data could not be saved.");
    // The failed save must not replace the file that stood in its way.
    EXPECT_EQ(readFile(folder / "blocked"), "a file where the account folder should be");
}

}  // namespace pending_workspace_import_store_tests
}  // namespace dovede

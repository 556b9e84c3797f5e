/*
 * Exercises LocalAttachmentCleanup in its two forms: deleting a given list of blobs, and
 * collecting every blob a snapshot no longer references. Both take the debt, the blobs whose
 * deletion is still owed, and return the debt that remains, which the caller passes to the next
 * call. Most tests use a scripted store that fails on request, so the bookkeeping and the messages
 * can be checked without a disk. The last one runs a real LocalAttachmentBlobStore in a scratch
 * folder and looks at what is left there.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/storage/attachments/LocalAttachmentCleanup.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace local_attachment_cleanup_tests {

using testing::folderEntries;
using testing::ScratchFolder;

// A blob store whose deletions and collections fail on request and are counted.
class ScriptedBlobStore final : public AttachmentBlobStoring {
public:
    // Read at each call, so a test can clear it between two cleanups to let a retry succeed.
    std::set<AttachmentBlobID> failingDeletions;
    std::optional<PlatformFileError> collectionFailure;
    // Mutable because the store interface declares its operations const, while the fake has to
    // record them.
    mutable std::map<AttachmentBlobID, int> deletions;
    mutable std::vector<std::unordered_set<AttachmentBlobID>> collections;

    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> stageImport(const std::filesystem::path&,
                                                                                const AttachmentBlobID&,
                                                                                std::string_view) const override {
        // The import, download and lookup operations answer with a fixed failure, so a cleanup
        // that came to depend on one of them would not get a usable result.
        return std::unexpected(AttachmentBlobStoreError::emptyFilename());
    }
    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> storeDownloadedData(
        std::string_view, const AttachmentBlobID&, std::string_view, std::int64_t) const override {
        return std::unexpected(AttachmentBlobStoreError::emptyFilename());
    }
    std::expected<std::filesystem::path, AttachmentBlobStoreFailure> prepareDownload(const AttachmentBlobID&,
                                                                                     std::string_view) const override {
        return std::unexpected(AttachmentBlobStoreError::emptyFilename());
    }
    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> commitDownload(
        const std::filesystem::path&, const AttachmentBlobID&, std::string_view, std::int64_t) const override {
        return std::unexpected(AttachmentBlobStoreError::emptyFilename());
    }
    void discardDownload(const std::filesystem::path&) const override {}
    std::expected<std::filesystem::path, AttachmentBlobStoreFailure> url(const AttachmentBlobID& blobID,
                                                                         std::string_view) const override {
        return std::unexpected(AttachmentBlobStoreError::missingBlob(blobID));
    }
    std::expected<void, AttachmentBlobStoreFailure> deleteBlob(const AttachmentBlobID& blobID) const override {
        // Counted before the failure check, so a refused deletion shows up as an attempt too.
        ++deletions[blobID];
        if (failingDeletions.contains(blobID))
            return std::unexpected(PlatformFileError{13, "Could not remove: Permission denied."});
        return {};
    }
    bool fileExists(const AttachmentBlobID&, std::string_view) const override { return false; }
    std::expected<void, AttachmentBlobStoreFailure> garbageCollect(
        const std::unordered_set<AttachmentBlobID>& referencedBlobIDs) const override {
        collections.push_back(referencedBlobIDs);
        if (collectionFailure) return std::unexpected(*collectionFailure);
        return {};
    }
};

// Keeps the order given, which matters where the result is compared with an outcome's list.
std::vector<AttachmentBlobID> ids(std::initializer_list<const char*> raws) {
    std::vector<AttachmentBlobID> result;
    for (const char* raw : raws) result.emplace_back(raw);
    return result;
}

TEST(LocalAttachmentCleanup, DeletesEachBlobOnceAndKeepsTheFailuresAsDebt) {
    ScriptedBlobStore store;
    store.failingDeletions = {AttachmentBlobID("b.fail")};

    // The list repeats "b.ok" and shares "b.old" with the debt. Of the old debt only "b.zzz" is
    // untouched by the list, and the failed "b.fail" joins it.
    const auto first = LocalAttachmentCleanup::cleanup(store, ids({"b.ok", "b.fail", "b.ok", "b.old"}),
                                                       ids({"b.old", "b.zzz"}));
    EXPECT_EQ(first.failed, ids({"b.fail"}));
    // The retried "b.old" leaves the debt; "b.zzz" was not in the list and stays.
    EXPECT_EQ(first.debt, ids({"b.fail", "b.zzz"}));
    // "b.zzz" has no entry, which shows that owed blobs are not attempted unless the caller also
    // lists them.
    EXPECT_EQ(store.deletions, (std::map<AttachmentBlobID, int>{
                                   {AttachmentBlobID("b.fail"), 1}, {AttachmentBlobID("b.ok"), 1},
                                   {AttachmentBlobID("b.old"), 1}}));

    store.failingDeletions.clear();
    // Feeds the first outcome's debt back in, as a retry would: "b.fail" now succeeds and leaves
    // it, while "b.zzz" stays owed because this list does not name it.
    const auto second = LocalAttachmentCleanup::cleanup(store, ids({"b.fail"}), first.debt);
    EXPECT_TRUE(second.failed.empty());
    EXPECT_EQ(second.debt, ids({"b.zzz"}));
    // The message depends on whether the failed list has entries: the first run left one, the
    // second none, so only the first produces text.
    EXPECT_EQ(LocalAttachmentCleanup::cleanupFailureMessage(first.failed),
              "Some attachment files could not be deleted. Dovede will retry cleanup.");
    EXPECT_EQ(LocalAttachmentCleanup::cleanupFailureMessage(second.failed), std::nullopt);
}

TEST(LocalAttachmentCleanup, AnEmptyListLeavesTheDebtAloneAndRetriesNothing) {
    ScriptedBlobStore store;
    // To retry owed blobs a caller must put them in the list; passing them as debt alone only
    // carries them over.
    const auto outcome = LocalAttachmentCleanup::cleanup(store, {}, ids({"b.1", "b.2"}));
    EXPECT_EQ(outcome, (LocalAttachmentCleanup::CleanupOutcome{{}, ids({"b.1", "b.2"})}));
    EXPECT_TRUE(store.deletions.empty());
}

// Puts all records under "work.a" without adding a task of that name, so a collection over this
// snapshot finds its references through the attachments alone. The counter gives the records
// distinct identifiers: att.0, att.1 and so on.
WorkspaceSnapshot snapshotWith(std::initializer_list<std::pair<const char*, AttachmentStorageKind>> blobs) {
    WorkspaceSnapshot snapshot = WorkspaceSnapshot::empty();
    int n = 0;
    for (const auto& [blobID, kind] : blobs) {
        TaskAttachment attachment;
        attachment.id = AttachmentID("att." + std::to_string(n++));
        attachment.workItemID = WorkItemID("work.a");
        attachment.blobID = AttachmentBlobID(blobID);
        attachment.filename = "f.txt";
        attachment.byteSize = 1;
        attachment.storageKind = kind;
        snapshot.attachmentsByWorkItem[WorkItemID("work.a")].push_back(attachment);
    }
    return snapshot;
}

TEST(LocalAttachmentCleanup, GarbageCollectionOutcomes) {
    const PlatformFileError denied{13, "Could not remove \u201c/x\u201d: Permission denied."};
    struct Case {
        std::string name;
        std::optional<PlatformFileError> failure;
        std::vector<AttachmentBlobID> debt;
        bool reportFailures;
        LocalAttachmentCleanup::GarbageCollectionOutcome expected;
    };
    // Success drops the whole debt whatever the reporting flag says. On failure the debt is kept,
    // and the flag picks the message: with it, the repair text followed by the store's own error;
    // without it, the general retry text, and that only if something is owed. The last case has
    // neither reporting nor debt, so the failure shows only in the false success value.
    const std::vector<Case> cases = {
        {"success empties the debt", std::nullopt, ids({"b.1"}), false, {true, {}, std::nullopt}},
        {"success with reporting", std::nullopt, ids({"b.1"}), true, {true, {}, std::nullopt}},
        {"failure with reporting", denied, ids({"b.1"}), true,
         {false, ids({"b.1"}),
          "Attachment storage repair could not complete. Could not remove \u201c/x\u201d: Permission denied."}},
        {"failure with debt", denied, ids({"b.1"}), false,
         {false, ids({"b.1"}), "Some attachment files could not be deleted. Dovede will retry cleanup."}},
        {"failure without debt leaves the error alone", denied, {}, false, {false, {}, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, so a scripted failure cannot carry over into the next one.
        ScriptedBlobStore store;
        store.collectionFailure = c.failure;
        EXPECT_EQ(LocalAttachmentCleanup::garbageCollect(store, WorkspaceSnapshot::empty(), c.debt, c.reportFailures),
                  c.expected);
    }
}

TEST(LocalAttachmentCleanup, GarbageCollectionKeepsLocalAndDownloadedBlobsOnly) {
    ScratchFolder scratch;
    const LocalAttachmentBlobStore store{scratch / "attachments", LocalAttachmentBlobStore::defaultMaximumByteSize};
    // The declared size of 1 matches the single byte "x". All five blobs start out on disk, so
    // whatever is absent at the end was removed by the collection.
    for (const char* blobID : {"b.local", "b.available", "b.pending", "b.missing", "b.orphan"})
        ASSERT_TRUE(store.storeDownloadedData("x", AttachmentBlobID(blobID), "f.txt", 1));

    // "b.orphan" is left out on purpose. "b.pending" and "b.missing" are named by records, but
    // those kinds do not count as references to a local file.
    const auto snapshot = snapshotWith({{"b.local", AttachmentStorageKind::local},
                                        {"b.available", AttachmentStorageKind::remoteAvailable},
                                        {"b.pending", AttachmentStorageKind::remotePending},
                                        {"b.missing", AttachmentStorageKind::remoteMissing}});
    // Passing "b.orphan" as debt shows that a successful collection settles it: the debt comes
    // back empty and the blob is gone from the folder.
    const auto outcome = LocalAttachmentCleanup::garbageCollect(store, snapshot, ids({"b.orphan"}), false);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_TRUE(outcome.debt.empty());
    // Compares the full folder listing, so a leftover entry fails the test as surely as a missing
    // blob.
    EXPECT_EQ(folderEntries(scratch / "attachments"), (std::vector<std::string>{"b.available", "b.local"}));
}

}  // namespace local_attachment_cleanup_tests
}  // namespace dovede

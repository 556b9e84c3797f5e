/*
 * Exercises how a workspace store keeps attachment records and their files in step: adding,
 * removing, replacing, importing, deferred deletion after a task is deleted, clean-up on opening a
 * project, and the errors and log lines that follow a failure. The tests build an
 * AttachmentHarness, which loads an account, creates a project and a completed task, and stores
 * one five-byte file through a wrapped blob store. Tests then act through the store's public parts
 * and compare three things: the snapshot, the files on disk and the last error. The set of
 * undeletable blobs is shared between harness and wrapper, so a test can make a deletion fail at
 * any later point. Time moves forward when a test advances the harness scheduler.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace dovede {
namespace attachments_store_tests {

using testing::AccountStoreHarness;

// A blob store that refuses to delete the listed blobs and otherwise is the real one.
class StubbornBlobStore final : public AttachmentBlobStoring {
public:
    // Both pointers are shared rather than owned alone: the set stays in the hands of the harness,
    // which may add to it after this wrapper has been built.
    StubbornBlobStore(std::shared_ptr<AttachmentBlobStoring> real,
                      std::shared_ptr<const std::unordered_set<AttachmentBlobID>> stuck)
        : real_(std::move(real)), stuck_(std::move(stuck)) {}

    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> stageImport(
        const std::filesystem::path& source, const AttachmentBlobID& blobID, std::string_view filename) const override {
        return real_->stageImport(source, blobID, filename);
    }
    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> storeDownloadedData(
        std::string_view bytes, const AttachmentBlobID& blobID, std::string_view filename,
        std::int64_t expectedByteSize) const override {
        return real_->storeDownloadedData(bytes, blobID, filename, expectedByteSize);
    }
    std::expected<std::filesystem::path, AttachmentBlobStoreFailure> prepareDownload(
        const AttachmentBlobID& blobID, std::string_view filename) const override {
        return real_->prepareDownload(blobID, filename);
    }
    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> commitDownload(
        const std::filesystem::path& written, const AttachmentBlobID& blobID, std::string_view filename,
        std::int64_t expectedByteSize) const override {
        return real_->commitDownload(written, blobID, filename, expectedByteSize);
    }
    void discardDownload(const std::filesystem::path& written) const override { real_->discardDownload(written); }
    std::expected<std::filesystem::path, AttachmentBlobStoreFailure> url(const AttachmentBlobID& blobID,
                                                                        std::string_view filename) const override {
        return real_->url(blobID, filename);
    }
    // The set is consulted on every call, so a blob listed after the store was opened is refused
    // too. The refusal returns before the real store is reached, which leaves the file on disk for
    // the tests to find.
    std::expected<void, AttachmentBlobStoreFailure> deleteBlob(const AttachmentBlobID& blobID) const override {
        if (stuck_->contains(blobID)) {
            return std::unexpected(AttachmentBlobStoreFailure{PlatformFileError{13, "Permission denied"}});
        }
        return real_->deleteBlob(blobID);
    }
    bool fileExists(const AttachmentBlobID& blobID, std::string_view filename) const override {
        return real_->fileExists(blobID, filename);
    }
    // The refusal list plays no part here; collection goes straight to the real store, so a blob
    // in the set is protected from deleteBlob on this wrapper but not from this call.
    std::expected<void, AttachmentBlobStoreFailure> garbageCollect(
        const std::unordered_set<AttachmentBlobID>& referencedBlobIDs) const override {
        return real_->garbageCollect(referencedBlobIDs);
    }

private:
    std::shared_ptr<AttachmentBlobStoring> real_;
    // Const on this side: the wrapper reads the set, and the harness is the one that fills it.
    std::shared_ptr<const std::unordered_set<AttachmentBlobID>> stuck_;
};

// An account with a project of its own holding one task with one stored file. Its
// project folders keep their files in a store that refuses to delete the blobs listed
// in `stuck`.
struct AttachmentHarness : AccountStoreHarness {
    // Must be declared before `store`, because members are initialised in declaration order and
    // the initialiser of `store` copies this pointer. Empty at first, so deletions succeed until a
    // test inserts a blob id.
    std::shared_ptr<std::unordered_set<AttachmentBlobID>> stuck = std::make_shared<std::unordered_set<AttachmentBlobID>>();
    // The init-capture copies the shared pointer itself, so the opener does not depend on the
    // harness object's address.
    std::unique_ptr<WorkspaceStore> store = makeStore([stuck = stuck](WorkspaceStore::Configuration& configuration) {
        // Builds a new wrapper for the folder it is handed. Wrappers for different project folders
        // share the one set, so a listed blob is refused whichever folder is open.
        configuration.attachmentBlobStoreOpener = [stuck](const std::filesystem::path& folder) {
            return std::make_shared<StubbornBlobStore>(
                std::make_shared<LocalAttachmentBlobStore>(folder, LocalAttachmentBlobStore::defaultMaximumByteSize),
                stuck);
        };
    });
    // A placeholder value until the constructor overwrites it with the id of the task it creates.
    WorkItemID task{"work.none"};
    TaskAttachment attachment;

    // The order matters: the account must be loaded before a project can be created in it, and the
    // task must exist before stored() runs, since that writes `task` into the record and the
    // command.
    AttachmentHarness() {
        load(*store, "ann@example.com");
        store->projects().createProject("Files", false);
        // Created as complete because the deletion tests remove it with deleteCompletedItem.
        task = *store->editing().createWorkItem("With a file", "", WorkStatus::complete, "");
        attachment = stored("notes.txt", AttachmentBlobID("blob.notes"));
    }

    // Puts a file in the blob store and records it with a plain AddAttachment command, going round
    // importAttachment. That keeps the ids predictable: blob "blob.notes" yields attachment
    // "attachment.blob.notes". The file comes first so that the record never names a blob that has
    // yet to be stored.
    TaskAttachment stored(std::string filename, AttachmentBlobID blobID) {
        const auto source = folder / filename;
        testing::writeFile(source, "hello");
        EXPECT_TRUE(store->attachments().attachmentBlobStore()->stageImport(source, blobID, filename));
        TaskAttachment made;
        made.id = AttachmentID("attachment." + blobID.rawValue);
        made.workItemID = task;
        made.blobID = blobID;
        made.filename = filename;
        made.contentType = "text/plain";
        // The length of "hello" written above; change the two together.
        made.byteSize = 5;
        made.createdAt = testing::at(0);
        store->dispatch(WorkspaceCommand{WorkspaceCommand::AddAttachment{servicesOf(*store).folder.nextCommandID(), task, made}});
        return made;
    }

    // Asks the blob store the workspace holds at the moment of the call, and needs one to be open.
    // Tests that check files across a project switch take their own pointer to the blob store
    // beforehand.
    bool fileKept(const TaskAttachment& file) const {
        return store->attachments().attachmentBlobStore()->fileExists(file.blobID, file.filename);
    }
};

TEST(AttachmentsStore, RemovingAnAttachmentDeletesItsFile) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    // Guards against an empty pass: had the file never been stored, the final check that it is
    // gone would succeed without proving anything.
    ASSERT_TRUE(harness.fileKept(harness.attachment));
    store.dispatch(WorkspaceCommand{
        WorkspaceCommand::RemoveAttachment{servicesOf(store).folder.nextCommandID(), harness.task, harness.attachment.id}});
    EXPECT_FALSE(store.lastError());
    EXPECT_FALSE(harness.fileKept(harness.attachment));
}

TEST(AttachmentsStore, AFileThatCannotBeDeletedIsReportedAndOwed) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    // Takes effect although the store is already open, since its blob store reads the same set.
    harness.stuck->insert(harness.attachment.blobID);
    store.dispatch(WorkspaceCommand{
        WorkspaceCommand::RemoveAttachment{servicesOf(store).folder.nextCommandID(), harness.task, harness.attachment.id}});
    EXPECT_EQ(store.lastError(), "Some attachment files could not be deleted. Dovede will retry cleanup.");
    // The blob id is remembered as debt after the failed deletion, which is what gives a later
    // retry something to work from.
    EXPECT_TRUE(store.attachments().attachmentCleanupDebt().contains(harness.attachment.blobID));
    // The change itself stands.
    EXPECT_FALSE(store.snapshot().attachmentsByWorkItem.contains(harness.task));
}

TEST(AttachmentsStore, ADeletedTasksFilesWaitForTheUndoWindow) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    // Deleting the task takes it out of the snapshot at once, while its file stays on disk so that
    // undo can bring back a record that still has its content.
    store.deletion().deleteCompletedItem(harness.task);
    ASSERT_FALSE(store.snapshot().workItems.contains(harness.task));
    EXPECT_TRUE(harness.fileKept(harness.attachment));

    store.deletion().undoLastDelete();
    ASSERT_TRUE(store.snapshot().workItems.contains(harness.task));
    ASSERT_TRUE(store.snapshot().attachmentsByWorkItem.contains(harness.task));
    // Undo must restore the record with its original blob id; a different id would point away from
    // the file that was kept.
    EXPECT_EQ(store.snapshot().attachmentsByWorkItem.at(harness.task).front().blobID, harness.attachment.blobID);
    EXPECT_TRUE(harness.fileKept(harness.attachment));
    // The file belongs to the restored record again: the window's end leaves it alone.
    harness.scheduler.advance(31, harness.queue);
    // The first deletion's wait would have run out within these 31 steps of the clock, so a
    // clean-up left over from before the undo would show up here.
    EXPECT_TRUE(harness.fileKept(harness.attachment));

    // A second deletion opens a new window. After an advance of 29 the file is still there; 2 more
    // make 31, and by then both the undo and the file are gone. The limit therefore lies after 29
    // and no later than 31.
    store.deletion().deleteCompletedItem(harness.task);
    harness.scheduler.advance(29, harness.queue);
    EXPECT_TRUE(harness.fileKept(harness.attachment));
    harness.scheduler.advance(2, harness.queue);
    EXPECT_FALSE(store.deletion().canUndoLastDelete());
    EXPECT_FALSE(harness.fileKept(harness.attachment));
}

TEST(AttachmentsStore, ANewDeletionOrAProjectSwitchEndsTheWaitOfEarlierFiles) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    // Also complete, so that it can go through deleteCompletedItem and displace the first pending
    // deletion.
    const auto other = *store.editing().createWorkItem("Second", "", WorkStatus::complete, "");
    store.deletion().deleteCompletedItem(harness.task);
    store.deletion().deleteCompletedItem(other);
    // The scheduler has not been advanced, so it is the second deletion that released the first
    // task's file, not the passing of time.
    EXPECT_FALSE(harness.fileKept(harness.attachment));

    AttachmentHarness second;
    auto& again = *second.store;
    // Relies on the last entry of the project list being a project other than the active one;
    // otherwise the switch below would lead nowhere.
    const auto introduction = again.projects().list().back().id;
    again.deletion().deleteCompletedItem(second.task);
    // Taken before the switch, because afterwards the workspace's own blob store may belong to the
    // other project. This pointer keeps looking in the folder where the file was stored.
    const auto blobs = again.attachments().attachmentBlobStore();
    again.projects().switchProject(introduction);
    EXPECT_FALSE(blobs->fileExists(second.attachment.blobID, second.attachment.filename));
}

TEST(AttachmentsStore, OpeningAProjectCollectsFilesNothingReferences) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    // Remembered so the test can come back to this project after leaving it.
    const ProjectID files = store.activeProjectID();
    const auto blobs = store.attachments().attachmentBlobStore();
    const auto loose = harness.folder / "loose.txt";
    testing::writeFile(loose, "stray");
    // Stages the file without dispatching an AddAttachment, so the blob lies in the project's
    // folder with no record that refers to it.
    ASSERT_TRUE(blobs->stageImport(loose, AttachmentBlobID("blob.loose"), "loose.txt"));
    // Leaving and returning makes the store open the project anew, and that opening is when
    // unreferenced blobs are collected.
    store.projects().switchProject(store.projects().list().back().id);
    store.projects().switchProject(files);
    EXPECT_FALSE(blobs->fileExists(AttachmentBlobID("blob.loose"), "loose.txt"));
    // The other half of the rule: a blob that a record still refers to must survive the same
    // collection.
    EXPECT_TRUE(harness.fileKept(harness.attachment));
}

TEST(AttachmentsStore, ASharedProjectsAttachmentsStayOnThisMachine) {
    AttachmentHarness harness;
    auto& loaded = *harness.store;
    // Ties the active project to a shared one. The configuration below carries this binding, which
    // makes the reopened store treat the project as shared.
    const SharedWorkspaceProjectBinding binding(loaded.activeProjectID(), UUID{}, UUID{}, "T", "B",
                                                SharedWorkspaceRole::owner, 0, ProjectBoardMode::personal);
    // A store of the shared project that has opened neither its log nor its files yet.
    auto reopened = [&](std::shared_ptr<WorkspaceProjectRepository> repository) {
        // Starts from the loaded store's snapshot, so the new store knows the task and attachment
        // although it has opened no folder. The repository argument is what differs between the
        // two uses below.
        auto configuration = harness.configuration(loaded.snapshot());
        configuration.projectCatalog = servicesOf(loaded).folder.projectCatalog();
        configuration.projectRepository = std::move(repository);
        configuration.sharedProjectBindings = {binding};
        configuration.sharedSync = harness.sync;
        return harness.make(std::move(configuration));
    };

    auto store = reopened(servicesOf(loaded).folder.projectRepository());
    // These two preconditions give the test its meaning: if the blob store or log were already
    // open, the later checks could not show that the dispatch opened them.
    ASSERT_FALSE(store->attachments().attachmentBlobStore());
    ASSERT_FALSE(servicesOf(*store).folder.hasProjectLog());
    store->dispatch(WorkspaceCommand{
        WorkspaceCommand::RemoveAttachment{servicesOf(*store).folder.nextCommandID(), harness.task, harness.attachment.id}});
    // The store opened what it needs from the account's folder and applied it here.
    EXPECT_TRUE(store->attachments().attachmentBlobStore());
    EXPECT_TRUE(servicesOf(*store).folder.hasProjectLog());
    EXPECT_FALSE(store->lastError());
    EXPECT_FALSE(store->snapshot().attachmentsByWorkItem.contains(harness.task));
    // Asked through the first store's blob store, not the one that did the removal, which shows
    // that both work on the same project folder.
    EXPECT_FALSE(harness.fileKept(harness.attachment));
    // The harness's sync records what is written to it; an empty list means the removal was not
    // sent out, even though the project is bound as shared.
    EXPECT_TRUE(harness.sync->writes.empty());
    // The removal was written to the project's own log.
    auto idsOf = [](const std::vector<WorkspaceEvent>& events) {
        std::vector<WorkspaceEventID> ids;
        for (const auto& event : events) ids.push_back(event.id());
        return ids;
    };
    // Compares ids in order, so a missing, extra or reordered event on disk would fail, not merely
    // a wrong count.
    EXPECT_EQ(idsOf(AccountStoreHarness::eventsOnDisk(*store, loaded.activeProjectID())),
              idsOf(store->snapshot().eventHistory));

    // Without the account's folder there is nowhere to keep the files.
    auto folderless = reopened(nullptr);
    folderless->dispatch(WorkspaceCommand{
        WorkspaceCommand::AddAttachment{servicesOf(*folderless).folder.nextCommandID(), harness.task, harness.attachment}});
    EXPECT_EQ(folderless->lastError(), "Local file storage is unavailable for this workspace.");
    // The refused command must leave no trace: the snapshot still equals the one this store was
    // built from.
    EXPECT_EQ(folderless->snapshot(), loaded.snapshot());
}

// A platform that knows no file types, so the file's name decides.
struct NameOnlyContentTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// The copies named `filename` anywhere in the account's folders.
int copiesNamed(const std::filesystem::path& root, const std::string& filename) {
    // Matches the exact last part of the path at any depth. The picked source usually lies under
    // the same root, so a count of 1 then means the source alone, and 2 would mean a copy was left
    // behind.
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().filename() == filename) ++count;
    }
    return count;
}

TEST(AttachmentsStore, ImportingAFileCopiesItAndAttachesIt) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    const auto picked = harness.folder / "picked" / "Plan.pdf";
    testing::writeFile(picked, "%PDF-1.4 plan");
    const auto first = store.attachments().importAttachment(picked, harness.task, NameOnlyContentTypes{});
    ASSERT_TRUE(first);
    EXPECT_FALSE(store.lastError());
    EXPECT_EQ(first->workItemID, harness.task);
    EXPECT_EQ(first->filename, "Plan.pdf");
    // "%PDF-1.4" is 8 bytes, the space 1 and "plan" 4, which makes 13.
    EXPECT_EQ(first->byteSize, 13);
    EXPECT_EQ(first->storageKind, AttachmentStorageKind::local);
    // The resolver passed in answers nothing for both of its questions, so this kind has to come
    // from the ".pdf" in the name.
    EXPECT_EQ(first->previewKind, AttachmentPreviewKind::pdf);
    // Asserted rather than expected, because the next line dereferences the path the blob store
    // returns.
    ASSERT_TRUE(harness.fileKept(*first));
    EXPECT_EQ(testing::readFile(*store.attachments().attachmentBlobStore()->url(first->blobID, first->filename)), "%PDF-1.4 plan");

    // The same file again is a second attachment with a copy of its own.
    const auto second = store.attachments().importAttachment(picked, harness.task, NameOnlyContentTypes{});
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, first->id);
    EXPECT_NE(second->blobID, first->blobID);
    // The task lists them as recorded, in the snapshot's own order of attachments.
    std::unordered_map<AttachmentID, TaskAttachment> listed;
    // Gathered by id so the comparison does not depend on list order. Two records with the same id
    // would collapse into one entry, and the size check below would catch it.
    for (const auto& attachment : store.snapshot().attachmentsByWorkItem.at(harness.task)) {
        listed.emplace(attachment.id, attachment);
    }
    // The harness's own notes.txt plus the two imports.
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_TRUE(listed.contains(harness.attachment.id));
    EXPECT_EQ(listed.at(first->id), *first);
    EXPECT_EQ(listed.at(second->id), *second);
}

TEST(AttachmentsStore, AnImportThatFailsLeavesNoCopyAndSaysWhy) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    const auto before = store.snapshot();
    const auto picked = harness.folder / "picked" / "Plan.pdf";
    testing::writeFile(picked, "plan");

    // A task that is gone refuses the attachment; its copy is removed again.
    EXPECT_FALSE(store.attachments().importAttachment(picked, WorkItemID("work.gone"), NameOnlyContentTypes{}));
    EXPECT_TRUE(store.lastError());
    // The one match is the picked source itself, which lies under the harness folder. The import
    // must neither leave a second copy nor remove the original.
    EXPECT_EQ(copiesNamed(harness.folder.path(), "Plan.pdf"), 1);
    EXPECT_EQ(store.snapshot(), before);

    // A file that vanished before it was copied.
    store.setLastError(std::nullopt);
    // The error from the first attempt has just been cleared, so the error checked next can only
    // come from this import.
    EXPECT_FALSE(store.attachments().importAttachment(harness.folder / "picked" / "gone.txt", harness.task, NameOnlyContentTypes{}));
    EXPECT_TRUE(store.lastError());
    EXPECT_EQ(store.snapshot(), before);
}

TEST(AttachmentsStore, ReplacingAFileKeepsTheAttachmentAndDeletesTheOldFileOnlyAfterwards) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    // A record of the state before the replacement; its blob id and filename are needed at the end
    // to ask after the old file.
    const auto old = harness.attachment;
    const auto picked = harness.folder / "picked" / "Plan v2.pdf";
    testing::writeFile(picked, "%PDF-1.4 second plan");

    const auto replaced = store.attachments().replaceAttachmentFile(old, picked, NameOnlyContentTypes{});
    ASSERT_TRUE(replaced);
    EXPECT_FALSE(store.lastError());
    EXPECT_EQ(replaced->id, old.id);
    EXPECT_EQ(replaced->workItemID, old.workItemID);
    EXPECT_EQ(replaced->createdAt, old.createdAt);
    EXPECT_EQ(replaced->createdBy, old.createdBy);
    // A new blob id lets the old and new files exist side by side, so the old one can stay until
    // the record points to the new one.
    EXPECT_NE(replaced->blobID, old.blobID);
    EXPECT_EQ(replaced->filename, "Plan v2.pdf");
    // "%PDF-1.4" is 8 bytes, "second" 6 and "plan" 4, with two spaces: 20.
    EXPECT_EQ(replaced->byteSize, 20);
    EXPECT_EQ(replaced->previewKind, AttachmentPreviewKind::pdf);
    EXPECT_EQ(replaced->storageKind, AttachmentStorageKind::local);
    // Comparing with a one-element list shows that the record was changed in place, not joined by
    // a second one.
    EXPECT_EQ(store.snapshot().attachmentsByWorkItem.at(harness.task), std::vector<TaskAttachment>{*replaced});
    EXPECT_EQ(testing::readFile(*store.attachments().attachmentBlobStore()->url(replaced->blobID, replaced->filename)),
              "%PDF-1.4 second plan");
    EXPECT_FALSE(harness.fileKept(old));
}

// Whatever goes wrong, the attachment and its old file stay and no new copy is left;
// only an old file that cannot be deleted leaves the replacement standing with a debt.
TEST(AttachmentsStore, AReplacementThatFailsKeepsTheOldFile) {
    struct Case {
        const char* name;
        // Prepares the harness and answers the file to pick and the attachment to name.
        std::function<std::pair<std::filesystem::path, TaskAttachment>(AttachmentHarness&)> prepare;
        // Without a value the test still demands an error but leaves its wording open.
        std::optional<std::string> error;
        // Tells whether the call should return a record. The row where this is true also reports
        // an error, so a returned record and a last error can occur together.
        bool replaced;
    };
    const std::vector<Case> cases{
        {"the attachment is gone",
         [](AttachmentHarness& harness) {
             // A copy of the real record with just its id changed, so the lookup by id is what
             // fails.
             auto gone = harness.attachment;
             gone.id = AttachmentID("attachment.gone");
             testing::writeFile(harness.folder / "picked" / "new.txt", "new");
             return std::pair{harness.folder / "picked" / "new.txt", gone};
         },
         "Attachment metadata is no longer available.", false},
        {"the picked file vanished",
         [](AttachmentHarness& harness) {
             return std::pair{harness.folder / "picked" / "new.txt", harness.attachment};
         },
         std::nullopt, false},
        {"the command is refused (an empty file)",
         [](AttachmentHarness& harness) {
             // Zero bytes: the file exists and can be picked, yet the replacement must be turned
             // down and the copy cleared away.
             testing::writeFile(harness.folder / "picked" / "new.txt", "");
             return std::pair{harness.folder / "picked" / "new.txt", harness.attachment};
         },
         std::nullopt, false},
        {"the old file cannot be deleted",
         [](AttachmentHarness& harness) {
             // Makes the clean-up after the replacement fail, while the replacement itself goes
             // through.
             harness.stuck->insert(harness.attachment.blobID);
             testing::writeFile(harness.folder / "picked" / "new.txt", "new");
             return std::pair{harness.folder / "picked" / "new.txt", harness.attachment};
         },
         "Some attachment files could not be deleted. Dovede will retry cleanup.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttachmentHarness harness;
        auto& store = *harness.store;
        // Preparation comes first because it may fill the refusal set or write the picked file,
        // both of which must be in place before the call.
        const auto [file, named] = c.prepare(harness);
        const auto before = store.snapshot().attachmentsByWorkItem.at(harness.task);

        const auto result = store.attachments().replaceAttachmentFile(named, file, NameOnlyContentTypes{});
        EXPECT_EQ(result.has_value(), c.replaced);
        // Holds for every row, including the one that succeeds, since its leftover file is
        // reported as well.
        ASSERT_TRUE(store.lastError());
        if (c.error) {
            EXPECT_EQ(store.lastError(), c.error);
        }
        // True in every row for one of two reasons: the replacement did not happen, or the old
        // blob refused deletion.
        EXPECT_TRUE(harness.fileKept(harness.attachment));
        if (c.replaced) {
            EXPECT_TRUE(store.attachments().attachmentCleanupDebt().contains(harness.attachment.blobID));
            EXPECT_EQ(store.snapshot().attachmentsByWorkItem.at(harness.task).front().filename, "new.txt");
        } else {
            EXPECT_EQ(store.snapshot().attachmentsByWorkItem.at(harness.task), before);
            // Only the picked file itself, no copy of it in the project's files.
            const bool picked = std::filesystem::exists(file);
            // Where the picked file was never written the expected count is 0; otherwise it is 1,
            // the picked file itself.
            EXPECT_EQ(copiesNamed(harness.folder.path(), "new.txt"), picked ? 1 : 0);
        }
    }
}

// A local import or replacement that fails writes one error line to the attachments log,
// its event key and the sentence the user sees; a refusal by the board's rules is the
// rules' to report and writes none.
TEST(AttachmentsStore, AFailedLocalImportOrReplacementIsLoggedUnderItsKey) {
    struct Case {
        const char* name;
        // Runs the operation and answers whether it failed.
        std::function<bool(AttachmentHarness&)> run;
        // No value means the failure must reach the user without adding a log line.
        std::optional<std::string> key;
    };
    const std::vector<Case> cases{
        {"a folder imported",
         [](AttachmentHarness& h) {
             // A directory exists at the path but is not a file that can be copied, which sets
             // this apart from the vanished file in the next row.
             std::filesystem::create_directories(h.folder / "a folder");
             return !h.store->attachments().importAttachment(h.folder / "a folder", h.task, NameOnlyContentTypes{});
         },
         "local_import_failed"},
        {"a vanished file imported",
         [](AttachmentHarness& h) {
             return !h.store->attachments().importAttachment(h.folder / "gone.txt", h.task, NameOnlyContentTypes{});
         },
         "local_import_failed"},
        {"a vanished file as replacement",
         [](AttachmentHarness& h) {
             return !h.store->attachments().replaceAttachmentFile(h.attachment, h.folder / "gone.txt",
                                                                  NameOnlyContentTypes{});
         },
         "local_replace_failed"},
        {"an import refused for a task that is gone",
         [](AttachmentHarness& h) {
             testing::writeFile(h.folder / "picked.txt", "text");
             return !h.store->attachments().importAttachment(h.folder / "picked.txt", WorkItemID("work.gone"),
                                                             NameOnlyContentTypes{});
         },
         std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        AttachmentHarness harness;
        std::vector<LogRecord> logged;
        // Installed after the harness has set itself up, so the list holds records from the tested
        // operation alone.
        harness.store->attachments().setLogSink([&logged](const LogRecord& record) { logged.push_back(record); });

        ASSERT_TRUE(test.run(harness));

        ASSERT_TRUE(harness.store->lastError());
        if (!test.key) {
            // The user still sees an error, as asserted just above; it is the log that must stay
            // empty.
            EXPECT_TRUE(logged.empty());
            continue;
        }
        // The message is the key, a colon and a space, then the user's sentence, as in
        // "local_import_failed: " followed by the last error. Comparing whole lists also rules out
        // a second line.
        EXPECT_EQ(logged, (std::vector<LogRecord>{{LogLevel::error, "Attachments",
                                                   *test.key + ": " + *harness.store->lastError(), {}}}));
    }
}

// The desktop's answer to opening a file: no application for it is a sentence naming the
// file and a log line naming only its kind; an open clears an earlier sentence.
TEST(AttachmentsStore, AFileNoApplicationOpensIsReportedAndLoggedByItsKind) {
    AttachmentHarness harness;
    auto& store = *harness.store;
    std::vector<LogRecord> logged;
    store.attachments().setLogSink([&logged](const LogRecord& record) { logged.push_back(record); });
    // Altered copies of the stored record. No file named Plan.pdf or Model.sketch is needed, since
    // the call is told the outcome through its second argument.
    TaskAttachment pdf = harness.attachment;
    pdf.filename = "Plan.pdf";
    pdf.previewKind = AttachmentPreviewKind::pdf;
    TaskAttachment app = harness.attachment;
    app.filename = "Model.sketch";
    app.previewKind = AttachmentPreviewKind::nativeApp;

    store.attachments().recordExternalOpen(pdf, false);
    // The name is someone else's text, set apart so it cannot reorder the sentence.
    EXPECT_EQ(store.lastError(), "No app could open \u2068Plan.pdf\u2069.");
    store.attachments().recordExternalOpen(app, false);
    EXPECT_EQ(store.lastError(), "No app could open \u2068Model.sketch\u2069.");
    // Exact comparison shows that neither filename reaches the log, although both appear in the
    // sentences shown to the user.
    EXPECT_EQ(logged, (std::vector<LogRecord>{
                          {LogLevel::error, "Attachments", "attachment_open_failed preview_kind=pdf", {}},
                          {LogLevel::error, "Attachments", "attachment_open_failed preview_kind=nativeApp", {}},
                      }));

    store.attachments().recordExternalOpen(pdf, true);
    EXPECT_FALSE(store.lastError());
    // Still the two lines from the failures: a successful open clears the error without logging
    // anything.
    EXPECT_EQ(logged.size(), 2u);
}

}  // namespace attachments_store_tests
}  // namespace dovede

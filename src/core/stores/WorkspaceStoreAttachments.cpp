// The store's side of local attachment files: which files a command orphans, deleting
// them with a retry debt, collecting folders nothing references, and the files held
// while a deletion can still be undone.
#include <algorithm>

#include "core/projections/AttachmentPreviewClassifier.hpp"
#include "core/stores/AttachmentBlobStoring.hpp"
#include "core/stores/LocalAttachmentCleanup.hpp"
#include "core/stores/LocalAttachmentCleanupPolicy.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"

namespace dovede {

namespace {

// The debt lives in an unordered set, whose iteration order is unspecified. Sorting by raw value
// hands the cleanup the same sequence for the same debt.
std::vector<AttachmentBlobID> sortedDebt(const std::unordered_set<AttachmentBlobID>& debt) {
    std::vector<AttachmentBlobID> sorted(debt.begin(), debt.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const AttachmentBlobID& lhs, const AttachmentBlobID& rhs) { return lhs.rawValue < rhs.rawValue; });
    return sorted;
}

}  // namespace

std::shared_ptr<AttachmentBlobStoring> WorkspaceStore::makeAttachmentBlobStore(const ProjectID& projectID) const {
    // Null means that there are no attachment files to work with, either because no repository is
    // set or because the folder cannot be resolved, so callers test the result. A configured
    // opener receives only the folder; without one the session type opens the store from the
    // repository itself.
    if (!projectRepository_) return nullptr;
    if (!attachmentBlobStoreOpener_) return WorkspaceProjectSession::openAttachmentBlobStore(*projectRepository_, projectID);
    auto folder = projectRepository_->paths().attachmentsDirectory(projectID);
    if (!folder) return nullptr;
    return attachmentBlobStoreOpener_(*folder);
}

void WorkspaceStore::ensureLocalAttachmentInfrastructure() {
    if (!projectRepository_) return;
    if (!project_.hasProjectLog()) {
        if (auto opened = openProjectSession(*projectRepository_, activeProjectID_)) {
            // The blob store already in use is handed to the new session first, because the move
            // assignment below replaces the whole of `project_` and would drop it.
            opened->setAttachmentBlobStore(project_.attachmentBlobStore());
            project_ = std::move(*opened);
        }
    }
    // Reached even when the session could not be opened, so attachment files do not depend on the
    // log. A store that is already there is kept, which makes repeated calls harmless.
    if (!project_.attachmentBlobStore()) project_.setAttachmentBlobStore(makeAttachmentBlobStore(activeProjectID_));
}

std::vector<AttachmentBlobID> WorkspaceStore::localAttachmentBlobIDsToDelete(const WorkspaceCommand& command) const {
    return LocalAttachmentCleanupPolicy::blobIDsToDelete(command, snapshot_);
}

std::vector<AttachmentBlobID> WorkspaceStore::cleanupLocalAttachmentBlobs(const std::vector<AttachmentBlobID>& blobIDs) {
    const auto& blobs = project_.attachmentBlobStore();
    if (!blobs || blobIDs.empty()) return {};
    // Earlier failures are retried together with the new ids. The outcome's debt then replaces the
    // set as a whole, so what it no longer lists is forgotten. The early return above leaves the
    // debt as it was, which means that a call with no ids retries nothing.
    auto outcome = LocalAttachmentCleanup::cleanup(*blobs, blobIDs, sortedDebt(attachmentCleanupDebt_));
    attachmentCleanupDebt_ = std::unordered_set<AttachmentBlobID>(outcome.debt.begin(), outcome.debt.end());
    return outcome.failed;
}

void WorkspaceStore::garbageCollectLocalAttachmentBlobs(bool reportFailures) {
    const auto& blobs = project_.attachmentBlobStore();
    if (!blobs) return;
    auto outcome = LocalAttachmentCleanup::garbageCollect(*blobs, snapshot_,
                                                          sortedDebt(attachmentCleanupDebt_), reportFailures);
    attachmentCleanupDebt_ = std::unordered_set<AttachmentBlobID>(outcome.debt.begin(), outcome.debt.end());
    // Set only when the collection reports an error, so that a quiet run does not wipe a message
    // already shown.
    if (outcome.lastError) setLastError(std::move(outcome.lastError));
}

void WorkspaceStore::releaseDeletedAttachmentBlobs(LocalDeletionSession::HeldAttachmentBlobs held) {
    // Blobs are held together with the store they came from, and the two pointers are compared to
    // see whether that store is still the active project's. The debt belongs to the active project
    // alone, so the other branch passes an empty debt and drops the outcome; otherwise ids from
    // one project would be retried in another's folder.
    if (held.store == project_.attachmentBlobStore()) {
        // A failure stays in the debt and is retried with the next collection.
        (void)cleanupLocalAttachmentBlobs(held.blobIDs);
    } else {
        // The project changed meanwhile; its folders are collected when it is opened again.
        (void)LocalAttachmentCleanup::cleanup(*held.store, held.blobIDs, {});
    }
}

std::optional<TaskAttachment> WorkspaceStore::importAttachment(const std::filesystem::path& file,
                                                              const WorkItemID& itemID,
                                                              const AttachmentContentTypeResolving& types) {
    const auto blobs = attachmentBlobStoreForNewFile();
    if (!blobs) return std::nullopt;
    // Drawn before the copy is staged, because the file is stored under this id and the record
    // below must name the same one. The final `deleteBlob` uses it too.
    const AttachmentBlobID blobID = dispatcher().attachmentBlobID();
    auto staged = blobs->stageImport(file, blobID, file.filename().string());
    if (!staged) {
        setLastError(staged.error().errorDescription());
        return std::nullopt;
    }
    // Classified from the path of the staged copy, which is the file the record will refer to, and
    // not from the path the user picked.
    auto [contentType, previewKind] = AttachmentPreviewClassifier::metadata(staged->url.string(), types);
    TaskAttachment attachment{.id = dispatcher().attachmentID(),
                              .workItemID = itemID,
                              .blobID = blobID,
                              .filename = staged->filename,
                              .contentType = std::move(contentType),
                              .byteSize = staged->byteSize,
                              .previewKind = previewKind,
                              .storageKind = AttachmentStorageKind::local,
                              .createdAt = clock_(),
                              .createdBy = access_->viewerPersonID()};
    // Success is judged from the snapshot afterwards, by looking for the attachment's id in the
    // task's list.
    dispatch(WorkspaceCommand{WorkspaceCommand::AddAttachment{nextCommandID(), itemID, attachment}});
    // As recorded (the name and type trimmed), when the command was not refused.
    if (const auto list = snapshot_.attachmentsByWorkItem.find(itemID); list != snapshot_.attachmentsByWorkItem.end()) {
        const auto added = std::find_if(list->second.begin(), list->second.end(),
                                        [&](const TaskAttachment& listed) { return listed.id == attachment.id; });
        if (added != list->second.end()) return *added;
    }
    // The refusal is already in `lastError`; the copy would only be an orphan.
    (void)blobs->deleteBlob(blobID);
    return std::nullopt;
}

}  // namespace dovede

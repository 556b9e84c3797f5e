// The store's operations for the task inspector: giving an attachment another file, and
// the blob store that new attachment files go to.
#include <algorithm>

#include "core/projections/AttachmentPreviewClassifier.hpp"
#include "core/stores/AttachmentBlobStoring.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

namespace {

// Returns a copy, so the result stays usable after a dispatch changes the snapshot. An unknown
// task and an unknown attachment both give `nullopt`.
std::optional<TaskAttachment> listedAttachment(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID,
                                               const AttachmentID& attachmentID) {
    const auto list = snapshot.attachmentsByWorkItem.find(itemID);
    if (list == snapshot.attachmentsByWorkItem.end()) return std::nullopt;
    const auto found = std::find_if(list->second.begin(), list->second.end(),
                                    [&](const TaskAttachment& listed) { return listed.id == attachmentID; });
    if (found == list->second.end()) return std::nullopt;
    return *found;
}

}  // namespace

// A null result comes with its reason already in `lastError`, so callers return without writing
// their own message.
std::shared_ptr<AttachmentBlobStoring> WorkspaceStore::attachmentBlobStoreForNewFile() {
    if (localDataUnavailableMessage_) {
        setLastError(*localDataUnavailableMessage_);
        return nullptr;
    }
    // Runs before the blob store is read, and after the check above, so nothing is set up while
    // local data is unavailable.
    ensureLocalAttachmentInfrastructure();
    auto blobs = project_.attachmentBlobStore();
    if (!blobs) setLastError(std::string(localAttachmentUnavailableMessage));
    return blobs;
}

// Works in an order that keeps the old file until the new one is recorded: copy under a new blob
// identifier, dispatch the replacement, confirm it in the snapshot, then delete the old blob. A
// failure before the last step leaves the task listing its old file.
std::optional<TaskAttachment> WorkspaceStore::replaceAttachmentFile(const TaskAttachment& attachment,
                                                                    const std::filesystem::path& file,
                                                                    const AttachmentContentTypeResolving& types) {
    // The given attachment only names the one to replace; the snapshot's is the current.
    const auto current = listedAttachment(snapshot_, attachment.workItemID, attachment.id);
    if (!current) {
        setLastError(std::string(attachmentMetadataUnavailableMessage));
        return std::nullopt;
    }
    const auto blobs = attachmentBlobStoreForNewFile();
    if (!blobs) return std::nullopt;
    // A new identifier lets both files exist side by side until the outcome is known.
    const AttachmentBlobID blobID = dispatcher().attachmentBlobID();
    const std::string picked = file.filename().string();
    // A path ending in a separator has an empty filename: "/tmp/" yields "", and the attachment
    // then keeps its current name.
    auto staged = blobs->stageImport(file, blobID, picked.empty() ? current->filename : picked);
    if (!staged) {
        (void)blobs->deleteBlob(blobID);
        setLastError(staged.error().errorDescription());
        return std::nullopt;
    }
    auto [contentType, previewKind] = AttachmentPreviewClassifier::metadata(staged->url.string(), types);
    // Identifier, task and creation details carry over, so the attachment keeps its identity;
    // everything describing the file comes from the staged copy.
    TaskAttachment replacement{.id = current->id,
                               .workItemID = current->workItemID,
                               .blobID = blobID,
                               .filename = staged->filename,
                               .contentType = std::move(contentType),
                               .byteSize = staged->byteSize,
                               .previewKind = previewKind,
                               .storageKind = AttachmentStorageKind::local,
                               .createdAt = current->createdAt,
                               .createdBy = current->createdBy};
    // Recording an attachment under an identifier the task already lists replaces it.
    dispatch(WorkspaceCommand{WorkspaceCommand::AddAttachment{nextCommandID(), current->workItemID, replacement}});
    // The return value of `dispatch` is no proof, since it is also true when the local write
    // failed. Attachment commands are applied before it returns, in shared projects too, so the
    // snapshot tells: if the task listed blob A and the new copy is B, anything but B here means
    // the change did not land.
    const auto recorded = listedAttachment(snapshot_, current->workItemID, current->id);
    if (!recorded || recorded->blobID != blobID) {
        // The refusal is already in `lastError`; the old file stays, the new copy goes.
        (void)blobs->deleteBlob(blobID);
        return std::nullopt;
    }
    // Only now does the snapshot no longer need the old blob. Failing to delete it leaves a
    // message but does not undo the replacement, which is still returned.
    const auto failed = cleanupLocalAttachmentBlobs({current->blobID});
    setLastError(failed.empty() ? std::nullopt : std::optional(std::string(attachmentCleanupFailureMessage)));
    return recorded;
}

}  // namespace dovede

// The attachments feature: what the screens show of uploads and downloads, importing and
// replacing a task's files, and the project's files on this machine (which files a command
// orphans, deleting them with a retry debt, collecting folders nothing references, and the
// files held while a deletion can still be undone).
#include "core/stores/attachments/AttachmentsStore.hpp"

#include <algorithm>

#include "core/projections/attachments/AttachmentPreviewClassifier.hpp"
#include "core/projections/text/OpenFailurePresentation.hpp"
#include "core/services/attachments/AttachmentTransferPolicy.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/storage/attachments/LocalAttachmentCleanup.hpp"
#include "core/storage/attachments/LocalAttachmentCleanupPolicy.hpp"
#include "core/storage/attachments/StoredAttachmentBlob.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/stores/access/AccessStore.hpp"

namespace dovede {

namespace {

// Copies the unordered debt into a list ordered by raw identifier, because the set's own iteration
// order is unspecified. The same debt is therefore handed to a cleanup or collection in the same
// order each time.
std::vector<AttachmentBlobID> sortedDebt(const std::unordered_set<AttachmentBlobID>& debt) {
    std::vector<AttachmentBlobID> sorted(debt.begin(), debt.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const AttachmentBlobID& lhs, const AttachmentBlobID& rhs) { return lhs.rawValue < rhs.rawValue; });
    return sorted;
}

// Finds the task's list first, then scans it for the identifier; a task without a list and a list
// without the identifier both give nullopt. The result is a copy, so it stays usable after a later
// dispatch changes the snapshot. Import and replace also call it after dispatching, to see whether
// their command took effect.
std::optional<TaskAttachment> listedAttachment(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID,
                                               const AttachmentID& attachmentID) {
    const auto list = snapshot.attachmentsByWorkItem.find(itemID);
    if (list == snapshot.attachmentsByWorkItem.end()) return std::nullopt;
    const auto found = std::find_if(list->second.begin(), list->second.end(),
                                    [&](const TaskAttachment& listed) { return listed.id == attachmentID; });
    if (found == list->second.end()) return std::nullopt;
    return *found;
}

// The attachment of a file just copied into the project's files (its kept name, size and
// type, stored on this machine) under `identity`'s identifier, task, time and creator.
TaskAttachment storedLocally(TaskAttachment identity, const StoredAttachmentBlob& staged,
                             const AttachmentContentTypeResolving& types) {
    // The type and preview kind are read from the staged copy's path, not from the path the person
    // picked. `identity` is taken by value, so the caller's attachment is left as it was.
    auto [contentType, previewKind] = AttachmentPreviewClassifier::metadata(staged.url.string(), types);
    identity.blobID = staged.blobID;
    identity.filename = staged.filename;
    identity.contentType = std::move(contentType);
    identity.byteSize = staged.byteSize;
    identity.previewKind = previewKind;
    identity.storageKind = AttachmentStorageKind::local;
    return identity;
}

}  // namespace

AttachmentsStore::AttachmentsStore(WorkspaceKernelPort& port, const AccessStore& access, SignedInAccount& account, AccountDataFolder& folder, const WorkspaceClock& clock) : port_(port), access_(access), account_(account), folder_(folder), clock_(clock) {}

// Must name each field the setters below notify with, since `subscribe` filters by this set. The
// cleanup debt is not told through it, and neither is the last error, which goes through the port.
WorkspaceStoreFieldSet AttachmentsStore::fields() {
    return {WorkspaceStoreField::remoteAttachmentDownloadFailures, WorkspaceStoreField::attachmentUploadProgressByWorkItem};
}

WorkspaceStoreSubscription AttachmentsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

// --- Uploads and downloads

void AttachmentsStore::setAttachmentUploadProgress(const WorkItemID& itemID, std::string filename, std::string status,
                                                   double fraction) {
    // There is one entry per task: progress for a second file of the same task replaces the first
    // file's name, status and fraction together. The fraction is stored as given, without
    // clamping. The state is written before the notification so that an observer reads the new
    // value.
    state_.uploadProgressByWorkItem.insert_or_assign(
        itemID, AttachmentUploadProgress{std::move(filename), std::move(status), fraction});
    port_.notify(WorkspaceStoreField::attachmentUploadProgressByWorkItem);
}

void AttachmentsStore::clearAttachmentUploadProgress(const WorkItemID& itemID) {
    // Erasing a task without progress changes nothing, but observers are still notified.
    state_.uploadProgressByWorkItem.erase(itemID);
    port_.notify(WorkspaceStoreField::attachmentUploadProgressByWorkItem);
}

void AttachmentsStore::recordRemoteAttachmentDownloadFailure(const AttachmentID& attachmentID) {
    // Recording the same attachment twice leaves one entry, though each call notifies.
    state_.remoteDownloadFailures.insert(attachmentID);
    port_.notify(WorkspaceStoreField::remoteAttachmentDownloadFailures);
}

void AttachmentsStore::clearRemoteAttachmentDownloadFailure(const AttachmentID& attachmentID) {
    state_.remoteDownloadFailures.erase(attachmentID);
    port_.notify(WorkspaceStoreField::remoteAttachmentDownloadFailures);
}

// --- Opening a file in another application

std::string AttachmentsStore::noApplicationSentence(std::string_view filename) {
    return OpenFailurePresentation::noApplication(filename);
}

// Tells the result of handing a file to another application. Success clears the last error,
// whichever operation set it; failure sets a sentence that names the file, while the log line
// carries only the preview kind and not the file name.
void AttachmentsStore::recordExternalOpen(const TaskAttachment& attachment, bool opened) {
    if (opened) {
        if (port_.lastError()) port_.setLastError(std::nullopt);
        return;
    }
    port_.setLastError(noApplicationSentence(attachment.filename));
    const LogSink log = log_ ? log_ : standardErrorLogSink();
    log(LogRecord{LogLevel::error, std::string(logCategory),
                  "attachment_open_failed preview_kind=" + std::string(rawValue(attachment.previewKind))});
}

void AttachmentsStore::logFailure(std::string_view eventKey, const std::string& sentence, Sentence kind) const {
    const LogSink log = log_ ? log_ : standardErrorLogSink();
    // For this kind the sentence travels as a separate argument to the "%s" in the message, so the
    // sink can tell it from the fixed text. Otherwise it is joined into the message itself, as in
    // "local_import_failed: " followed by the sentence.
    if (kind == Sentence::mayRepeatServer) {
        log(LogRecord{LogLevel::error, std::string(logCategory), std::string(eventKey) + ": %s", {sentence}});
    } else {
        log(LogRecord{LogLevel::error, std::string(logCategory), std::string(eventKey) + ": " + sentence});
    }
}

// --- The project's files on this machine

const std::shared_ptr<AttachmentBlobStoring>& AttachmentsStore::attachmentBlobStore() const {
    return folder_.projectSession().attachmentBlobStore();
}

std::expected<std::vector<WorkspaceEvent>, std::string> AttachmentsStore::localAttachmentEvents() const {
    return folder_.projectSession().localAttachmentEvents();
}

// Fills in whichever of the project log and the blob store the open session lacks, so repeated
// calls replace nothing that is already there. Without a repository it does nothing, and callers
// must still check for a blob store afterwards.
void AttachmentsStore::ensureLocalAttachmentInfrastructure() {
    const auto& repository = folder_.projectRepository();
    if (!repository) return;
    auto& project = folder_.projectSession();
    if (!project.hasProjectLog()) {
        if (auto opened = folder_.openProjectSession(*repository, port_.activeProjectID())) {
            // The existing blob store is carried over before the move, because the assignment
            // replaces the whole session in place through the reference and would otherwise drop
            // it. If the session could not be opened, the old one stays and can still be given a
            // blob store below.
            opened->setAttachmentBlobStore(project.attachmentBlobStore());
            project = std::move(*opened);
        }
    }
    if (!project.attachmentBlobStore()) project.setAttachmentBlobStore(folder_.makeAttachmentBlobStore(port_.activeProjectID()));
}

// Judged against the snapshot as it stands at the call, so the answer depends on whether the
// command has already been applied.
std::vector<AttachmentBlobID> AttachmentsStore::localAttachmentBlobIDsToDelete(const WorkspaceCommand& command) const {
    return LocalAttachmentCleanupPolicy::blobIDsToDelete(command, port_.snapshot());
}

std::vector<AttachmentBlobID> AttachmentsStore::cleanupLocalAttachmentBlobs(const std::vector<AttachmentBlobID>& blobIDs) {
    const auto& blobs = attachmentBlobStore();
    // An empty list returns here too, so a call without files does not retry the earlier debt.
    if (!blobs || blobIDs.empty()) return {};
    auto outcome = LocalAttachmentCleanup::cleanup(*blobs, blobIDs, sortedDebt(state_.cleanupDebt));
    // The debt is replaced by what the outcome still owes, not merged with it, so an identifier
    // that the outcome no longer lists is forgotten.
    state_.cleanupDebt = std::unordered_set<AttachmentBlobID>(outcome.debt.begin(), outcome.debt.end());
    return outcome.failed;
}

void AttachmentsStore::garbageCollectLocalAttachmentBlobs(bool reportFailures) {
    const auto& blobs = attachmentBlobStore();
    if (!blobs) return;
    auto outcome = LocalAttachmentCleanup::garbageCollect(*blobs, port_.snapshot(), sortedDebt(state_.cleanupDebt),
                                                          reportFailures);
    state_.cleanupDebt = std::unordered_set<AttachmentBlobID>(outcome.debt.begin(), outcome.debt.end());
    // Set only when the collection reports an error; a collection without one leaves an earlier
    // last error standing.
    if (outcome.lastError) port_.setLastError(std::move(outcome.lastError));
}

void AttachmentsStore::releaseDeletedAttachmentBlobs(LocalDeletionSession::HeldAttachmentBlobs held) {
    // Compares the two pointers, so it asks whether this is the very store the files were held
    // from. In the other case no debt is passed in and the outcome is dropped, which keeps another
    // project's identifiers out of this project's debt.
    if (held.store == attachmentBlobStore()) {
        // A failure stays in the debt and is retried with the next collection.
        (void)cleanupLocalAttachmentBlobs(held.blobIDs);
    } else {
        // The project changed meanwhile; its folders are collected when it is opened again.
        (void)LocalAttachmentCleanup::cleanup(*held.store, held.blobIDs, {});
    }
}

// --- Attaching files

std::shared_ptr<AttachmentBlobStoring> AttachmentsStore::attachmentBlobStoreForNewFile() {
    // Checked before anything is created. Both null results of this method set the last error
    // first, so callers can simply return.
    if (const auto& unavailable = folder_.localDataUnavailableMessage()) {
        port_.setLastError(*unavailable);
        return nullptr;
    }
    ensureLocalAttachmentInfrastructure();
    auto blobs = attachmentBlobStore();
    if (!blobs) port_.setLastError(std::string(localAttachmentUnavailableMessage));
    return blobs;
}

// Copies the file first, then dispatches the command, then reads the snapshot to learn whether it
// was recorded. The copy has to exist before the command because the attachment's name, size and
// type come from it.
std::optional<TaskAttachment> AttachmentsStore::importAttachment(const std::filesystem::path& file,
                                                                const WorkItemID& itemID,
                                                                const AttachmentContentTypeResolving& types) {
    // Logs before setting the last error, because the sentence is moved into the port.
    const auto failed = [this](std::string sentence) {
        logFailure("local_import_failed", sentence);
        port_.setLastError(std::move(sentence));
        return std::nullopt;
    };
    std::error_code folderCheck;
    // With an error code this check does not throw: a path that cannot be examined counts as no
    // folder and goes on to `stageImport`, whose error is then reported.
    if (std::filesystem::is_directory(file, folderCheck)) {
        return failed(std::string(AttachmentTransferPolicy::folderMessage));
    }
    const auto blobs = attachmentBlobStoreForNewFile();
    if (!blobs) return std::nullopt;
    // Taken before the copy is made, so the same identifier can delete the copy if the command is
    // refused.
    const AttachmentBlobID blobID = folder_.dispatcher().attachmentBlobID();
    auto staged = blobs->stageImport(file, blobID, file.filename().string());
    if (!staged) return failed(staged.error().errorDescription());
    const TaskAttachment attachment = storedLocally({.id = folder_.dispatcher().attachmentID(),
                                                     .workItemID = itemID,
                                                     .createdAt = clock_.now(),
                                                     .createdBy = access_.viewerPersonID()},
                                                    *staged, types);
    // Success is judged by the snapshot, not by a result of the dispatch. The attachment's
    // identifier was newly made above, so finding it listed under the task means this command
    // recorded it.
    port_.dispatch(WorkspaceCommand{WorkspaceCommand::AddAttachment{folder_.nextCommandID(), itemID, attachment}});
    // As recorded (the name and type trimmed), when the command was not refused.
    if (auto added = listedAttachment(port_.snapshot(), itemID, attachment.id)) return added;
    // The refusal is already in `lastError`; the copy would only be an orphan.
    (void)blobs->deleteBlob(blobID);
    return std::nullopt;
}

// The old file is deleted only once the snapshot shows the new one. With old file A and new file
// B, a recorded B leads to A's deletion, and a record still holding A leads to B's.
std::optional<TaskAttachment> AttachmentsStore::replaceAttachmentFile(const TaskAttachment& attachment,
                                                                      const std::filesystem::path& file,
                                                                      const AttachmentContentTypeResolving& types) {
    // The given attachment only names the one to replace; the snapshot's is the current.
    const auto current = listedAttachment(port_.snapshot(), attachment.workItemID, attachment.id);
    if (!current) {
        port_.setLastError(std::string(attachmentMetadataUnavailableMessage));
        return std::nullopt;
    }
    const auto blobs = attachmentBlobStoreForNewFile();
    if (!blobs) return std::nullopt;
    const AttachmentBlobID blobID = folder_.dispatcher().attachmentBlobID();
    const std::string picked = file.filename().string();
    // A path ending in a separator has an empty file name; the attachment then keeps its current
    // name.
    auto staged = blobs->stageImport(file, blobID, picked.empty() ? current->filename : picked);
    if (!staged) {
        (void)blobs->deleteBlob(blobID);
        logFailure("local_replace_failed", staged.error().errorDescription());
        port_.setLastError(staged.error().errorDescription());
        return std::nullopt;
    }
    // Only the file changes: the identifier, task, time and creator stay the attachment's.
    const TaskAttachment replacement = storedLocally(*current, *staged, types);
    // Recording an attachment under an identifier the task already lists replaces it.
    port_.dispatch(
        WorkspaceCommand{WorkspaceCommand::AddAttachment{folder_.nextCommandID(), current->workItemID, replacement}});
    const auto recorded = listedAttachment(port_.snapshot(), current->workItemID, current->id);
    // Finding the identifier is not enough here, as it was listed before the command; only the new
    // blob identifier shows that the replacement was recorded.
    if (!recorded || recorded->blobID != blobID) {
        // The refusal is already in `lastError`; the old file stays, the new copy goes.
        (void)blobs->deleteBlob(blobID);
        return std::nullopt;
    }
    // Earlier debt is retried in the same call. A failed deletion does not undo the replacement:
    // the recorded attachment is still returned, with the cleanup message as the last error.
    // Without a failure, any earlier last error is cleared.
    const auto failed = cleanupLocalAttachmentBlobs({current->blobID});
    port_.setLastError(failed.empty() ? std::nullopt : std::optional(std::string(attachmentCleanupFailureMessage)));
    return recorded;
}

}  // namespace dovede

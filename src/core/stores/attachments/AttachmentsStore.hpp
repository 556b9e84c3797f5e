#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/attachments/AttachmentUploadProgress.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/stores/LocalDeletionSession.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/attachments/AttachmentsState.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class AttachmentBlobStoring;
class AttachmentContentTypeResolving;
class WorkspaceKernelPort;
class WorkspaceStore;

// Attachments: importing a picked file into a task, giving an attachment another file, the
// project's attachment files on this machine (which files a command orphans, deleting them
// with a retry debt, collecting the files nothing references), and what the screens show
// of uploads and downloads. Its state value is `AttachmentsState`. Reached from the
// workspace store as `store.attachments()`; it lives and dies with that store.
//
// Its changes are told through the store's notifications, inside the store's transactions,
// so an attachment command and the board it changed are told once; `subscribe` hears only
// notifications that carry one of this store's fields.
class AttachmentsStore final : public FeatureStore {
public:
    AttachmentsStore(WorkspaceStore& kernel, WorkspaceKernelPort& port);
    AttachmentsStore(const AttachmentsStore&) = delete;
    AttachmentsStore& operator=(const AttachmentsStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onBoardInstalled() override { forgetCleanupDebt(); }

    // The observed fields this store writes.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    const AttachmentsState& state() const { return state_; }

    // --- Observed fields

    const std::unordered_set<AttachmentID>& remoteAttachmentDownloadFailures() const {
        return state_.remoteDownloadFailures;
    }
    const std::unordered_map<WorkItemID, AttachmentUploadProgress>& attachmentUploadProgressByWorkItem() const {
        return state_.uploadProgressByWorkItem;
    }
    void setAttachmentUploadProgress(const WorkItemID& itemID, std::string filename, std::string status,
                                     double fraction);
    void clearAttachmentUploadProgress(const WorkItemID& itemID);
    void recordRemoteAttachmentDownloadFailure(const AttachmentID& attachmentID);
    void clearRemoteAttachmentDownloadFailure(const AttachmentID& attachmentID);

    // --- Attaching files

    // Copies a picked file into this machine's attachment files and attaches it to the
    // task; the attachment, or none with the sentence in `lastError`. A refused attachment
    // leaves no copy behind.
    std::optional<TaskAttachment> importAttachment(const std::filesystem::path& file, const WorkItemID& itemID,
                                                   const AttachmentContentTypeResolving& types);
    // Gives the attachment a new file on this machine, keeping its identifier, creation
    // time and creator: the new file is copied and recorded first, and the old one is
    // deleted only once the attachment names the new one, so a refusal or a failed copy
    // leaves the attachment and its file as they were (the sentence in `lastError`).
    // Answers the attachment as recorded, or none.
    std::optional<TaskAttachment> replaceAttachmentFile(const TaskAttachment& attachment,
                                                        const std::filesystem::path& file,
                                                        const AttachmentContentTypeResolving& types);
    // The blob store a new attachment file is copied into, made when missing; none, with
    // the sentence in `lastError`, when this machine cannot keep the project's files.
    std::shared_ptr<AttachmentBlobStoring> attachmentBlobStoreForNewFile();

    // --- The project's files on this machine

    // The attachment files of the active project; none without a folder for them.
    const std::shared_ptr<AttachmentBlobStoring>& attachmentBlobStore() const;
    // The attachment events of the active project's log (a shared project keeps its files
    // on this machine only, in its own log): read from the log once per opened project and
    // kept in step as the store appends to it, so asking again touches no file.
    std::expected<std::vector<WorkspaceEvent>, std::string> localAttachmentEvents() const;
    // With a project repository, creates the missing dispatcher and attachment blob store
    // of the active project.
    void ensureLocalAttachmentInfrastructure();
    // The locally stored attachment files the command will leave without an owner,
    // against the current snapshot.
    std::vector<AttachmentBlobID> localAttachmentBlobIDsToDelete(const WorkspaceCommand& command) const;
    // Deletes the files; answers those whose deletion failed (kept in the cleanup debt).
    std::vector<AttachmentBlobID> cleanupLocalAttachmentBlobs(const std::vector<AttachmentBlobID>& blobIDs);
    // Deletes every file the snapshot no longer references, and the debt; with
    // `reportFailures`, a failure's sentence goes to `lastError`.
    void garbageCollectLocalAttachmentBlobs(bool reportFailures);
    // Files whose deletion failed, retried later.
    const std::unordered_set<AttachmentBlobID>& attachmentCleanupDebt() const { return state_.cleanupDebt; }

    static constexpr std::string_view attachmentMetadataUnavailableMessage =
        "Attachment metadata is no longer available.";
    static constexpr std::string_view localAttachmentUnavailableMessage =
        "Local file storage is unavailable for this workspace.";
    static constexpr std::string_view attachmentCleanupFailureMessage =
        "Some attachment files could not be deleted. Dovede will retry cleanup.";

    // --- What the deletion and the projects ask of it

    // Deletes the files of a deletion that can no longer be undone.
    void releaseDeletedAttachmentBlobs(LocalDeletionSession::HeldAttachmentBlobs held);
    // The debt belongs to the project whose files it names: a new project forgets it.
    void forgetCleanupDebt() { state_.cleanupDebt.clear(); }

private:

    WorkspaceStore& kernel_;
    WorkspaceKernelPort& port_;
    AttachmentsState state_;
};

}  // namespace dovede

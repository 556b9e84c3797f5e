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
#include "core/stores/FeatureStore.hpp"
#include "core/stores/attachments/AttachmentPromotionOutcome.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/platform/LogSink.hpp"

namespace dovede {

class SignedInAccount;
class AccountDataFolder;
class WorkspaceClock;

class AttachmentBlobStoring;
class AttachmentContentTypeResolving;
class SharedWorkspaceAPIClienting;
struct SharedWorkspaceProjectBinding;
class WorkspaceKernelPort;
class AccessStore;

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
    AttachmentsStore(WorkspaceKernelPort& port, const AccessStore& access, SignedInAccount& account, AccountDataFolder& folder, const WorkspaceClock& clock);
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

    std::optional<AttachmentUploadProgress> attachmentUploadProgress(const WorkItemID& itemID) const;
    bool remoteAttachmentDownloadFailed(const AttachmentID& attachmentID) const {
        return state_.remoteDownloadFailures.contains(attachmentID);
    }

    // --- Where files can be attached

    // The task's attachments as the snapshot lists them.
    std::vector<TaskAttachment> attachments(const WorkItemID& itemID) const;
    // This machine can keep the project's files (it has their folder, or a repository to
    // make it in).
    bool canCreateLocalAttachments() const;
    // The open project is shared: new files go to the workspace server.
    bool canCreateRemoteAttachments() const;
    bool canCreateAttachments() const { return canCreateLocalAttachments() || canCreateRemoteAttachments(); }
    std::optional<std::string> localAttachmentUnavailableSentence() const;
    std::optional<std::string> remoteAttachmentUnavailableSentence() const;
    std::optional<std::string> attachmentUnavailableSentence() const;
    // Whether the attachment's file lies in the project's files on this machine.
    bool attachmentFileExists(const TaskAttachment& attachment);
    // The file of a local or team attachment when it is already here; never fetches.
    std::optional<std::filesystem::path> cachedAttachmentURL(const TaskAttachment& attachment);
    // Other shared work is running (a file's sync to the team waits for it).
    bool isSharedWorkspaceWorking() const;
    // A local file a shared project lacks, and here to be sent.
    bool canPromoteLocalAttachment(const TaskAttachment& attachment);

    // --- Files on the workspace server

    // Attaches a picked file to a task of the shared project: checked before any request
    // (a regular file, not empty, within the limit), uploaded with one retry of the byte
    // transfer, then attached through the project's write queue as a follow-up. The task's
    // progress entry shows each step and goes at the end, whatever the outcome. The
    // attachment, or none with the reason in `lastError` (or with the write queue). The
    // content type is worked out before the first wait; `types` is not kept.
    Task<std::optional<TaskAttachment>> importRemoteAttachment(std::filesystem::path file, WorkItemID itemID,
                                                               const AttachmentContentTypeResolving& types);
    // The upload in a shared project, the local import otherwise, decided as it runs.
    Task<std::optional<TaskAttachment>> importAttachmentForCurrentContext(std::filesystem::path file,
                                                                          WorkItemID itemID,
                                                                          const AttachmentContentTypeResolving& types);
    // The attachment's file on this machine, fetched from the server when a team file is
    // not here yet: the answer must describe the recorded file, and the bytes are kept only
    // when their count is the recorded size. A failed fetch marks the attachment.
    Task<std::optional<std::filesystem::path>> resolveAttachmentURL(TaskAttachment attachment);
    // Removes an attachment: a team file through the shared write queue as a gesture, a
    // local one on this machine. True when the removal took effect.
    Task<bool> removeAttachmentForCurrentContext(AttachmentID attachmentID, WorkItemID itemID);
    // Gives the attachment a new local file and, in a shared project, sends it to the team.
    Task<std::optional<TaskAttachment>> recoverAttachmentFileForCurrentContext(
        TaskAttachment attachment, std::filesystem::path file, const AttachmentContentTypeResolving& types);

    // --- Promotion of local files to the workspace server

    // The project's local files in the order a promotion sends them.
    std::vector<TaskAttachment> localAttachmentsForRemotePromotion() const;
    // Sends one local file of the open shared project to the server and records the move.
    Task<bool> promoteLocalAttachmentForCurrentContext(TaskAttachment attachment);
    // Uploads and appends each file in order at a running sequence, with the binding's
    // board mode; stops at the first failure with its sentence, keeping what was promoted
    // before it. Applies nothing and writes nothing on this machine.
    Task<AttachmentPromotionOutcome> promoteLocalAttachmentsToRemote(
        std::vector<TaskAttachment> attachments, SharedWorkspaceProjectBinding binding, std::int64_t initialSequence,
        std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken);
    // Records on this machine that the file now lives on the server; the sentence when the
    // project's log cannot take it.
    std::expected<void, std::string> appendLocalAttachmentPromotion(const TaskAttachment& promoted);

    static constexpr std::string_view remoteSessionMessage =
        "Remote attachment sync requires a signed-in online session.";
    static constexpr std::string_view remoteDownloadSessionMessage =
        "Remote attachment download requires a signed-in online session.";
    static constexpr std::string_view remoteUnavailableMessage = "Remote attachments require a shared project.";
    static constexpr std::string_view fileMissingMessage = "Attachment file is missing.";
    static constexpr std::string_view cacheUnavailableMessage = "Local attachment cache is unavailable.";
    static constexpr std::string_view notAvailableForTeamMessage = "Attachment file is not available for Team sync.";
    static constexpr std::string_view missingLocalStoreMessage = "Local attachment storage is unavailable.";
    static constexpr std::string_view unexpectedUploadMessage =
        "The workspace server answered with a different file than the one uploaded.";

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

    // --- Opening a file in another application

    // What came of handing the attachment's file to the desktop: an open clears
    // `lastError`; a refusal puts "No app could open <name>." there (the name in an isolate
    // of its own) and writes one line to the attachments log, which names the kind of file
    // and never the file.
    void recordExternalOpen(const TaskAttachment& attachment, bool opened);
    static std::string noApplicationSentence(std::string_view filename);

    // Where the "Attachments" log lines go (an event key, then the failure's sentence);
    // standard error unless set.
    void setLogSink(LogSink sink) { log_ = std::move(sink); }
    static constexpr std::string_view logCategory = "Attachments";

    // --- What the deletion and the projects ask of it

    // Deletes the files of a deletion that can no longer be undone.
    void releaseDeletedAttachmentBlobs(LocalDeletionSession::HeldAttachmentBlobs held);
    // The debt belongs to the project whose files it names: a new project forgets it.
    void forgetCleanupDebt() { state_.cleanupDebt.clear(); }

private:
    // Why a picked file is not sent, before any request.
    std::optional<std::string> sourceFileRefusal(const std::filesystem::path& file) const;
    void showProgress(const WorkItemID& itemID, AttachmentUploadProgress progress);
    // One error line of the attachments log: "<event key>: <sentence>". A transfer's
    // sentence may repeat the workspace server's words, so it stays out of the written line.
    enum class Sentence : std::uint8_t { ours, mayRepeatServer };
    void logFailure(std::string_view eventKey, const std::string& sentence, Sentence kind = Sentence::ours) const;

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    SignedInAccount& account_;
    AccountDataFolder& folder_;
    const WorkspaceClock& clock_;
    AttachmentsState state_;
    LogSink log_;
};

}  // namespace dovede

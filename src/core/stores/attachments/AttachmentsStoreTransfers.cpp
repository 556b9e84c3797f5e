// The attachments feature's traffic with the workspace server: what the screens may offer,
// uploading a picked file into a task of a shared project, and fetching a team file.
//
// Every operation that waits takes the account's scope and the project's binding before
// its first wait. Once the account or server changed it sends nothing more; once the
// project changed it queues nothing into the other one (an upload not yet attached is
// deleted from the server with the token it started with). Either way the only trace it
// leaves in the store is the removal of its own progress entry.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/models/commands/CommandValidationError.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/attachments/AttachmentPreviewClassifier.hpp"
#include "core/services/attachments/AttachmentTransferPolicy.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/storage/attachments/AttachmentBlobStoreError.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/storage/attachments/StoredAttachmentBlob.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"

namespace dovede {

namespace Policy = AttachmentTransferPolicy;

namespace {

// Who and where a wait started for.
struct Waiting {
    SharedAccountScope account;
    SharedWorkspaceProjectBinding binding;

    // The same person on the same server (a change of project raises the scope's
    // generation, which the project's binding stands for here).
    bool accountHolds(const SignedInAccount& signedIn) const {
        const SharedAccountScope now = SharedAccountScope::capture(signedIn);
        return now.userID == account.userID && now.baseURL == account.baseURL;
    }
    bool projectHolds(const SignedInAccount& signedIn, const WorkspaceKernelPort& port) const {
        if (!account.holds(signedIn)) return false;
        const auto active = port.activeSharedProjectBinding();
        return active && active->isSameProject(binding);
    }
};

bool holdsAttachment(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID, const AttachmentID& attachmentID) {
    const auto list = snapshot.attachmentsByWorkItem.find(itemID);
    if (list == snapshot.attachmentsByWorkItem.end()) return false;
    return std::any_of(list->second.begin(), list->second.end(),
                       [&](const TaskAttachment& attachment) { return attachment.id == attachmentID; });
}

// Whether the file opens for reading now; its bytes are read only while they are sent.
bool opensForReading(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<bool>(in);
}

constexpr std::string_view unreadableMessage = "The file could not be read.";

}  // namespace

// --- Where files can be attached

std::optional<AttachmentUploadProgress> AttachmentsStore::attachmentUploadProgress(const WorkItemID& itemID) const {
    const auto found = state_.uploadProgressByWorkItem.find(itemID);
    if (found == state_.uploadProgressByWorkItem.end()) return std::nullopt;
    return found->second;
}

std::vector<TaskAttachment> AttachmentsStore::attachments(const WorkItemID& itemID) const {
    const auto found = port_.snapshot().attachmentsByWorkItem.find(itemID);
    if (found == port_.snapshot().attachmentsByWorkItem.end()) return {};
    return found->second;
}

bool AttachmentsStore::canCreateLocalAttachments() const {
    return attachmentBlobStore() != nullptr || folder_.projectRepository() != nullptr;
}

bool AttachmentsStore::canCreateRemoteAttachments() const { return port_.isActiveProjectShared(); }

std::optional<std::string> AttachmentsStore::localAttachmentUnavailableSentence() const {
    if (canCreateLocalAttachments()) return std::nullopt;
    return std::string(localAttachmentUnavailableMessage);
}

std::optional<std::string> AttachmentsStore::remoteAttachmentUnavailableSentence() const {
    if (canCreateRemoteAttachments()) return std::nullopt;
    return std::string(remoteUnavailableMessage);
}

std::optional<std::string> AttachmentsStore::attachmentUnavailableSentence() const {
    if (!canCreateRemoteAttachments()) return localAttachmentUnavailableSentence();
    if (auto remote = remoteAttachmentUnavailableSentence()) return remote;
    return localAttachmentUnavailableSentence();
}

std::optional<std::filesystem::path> AttachmentsStore::cachedAttachmentURL(const TaskAttachment& attachment) {
    if (attachment.storageKind != AttachmentStorageKind::local &&
        attachment.storageKind != AttachmentStorageKind::remoteAvailable) {
        return std::nullopt;
    }
    ensureLocalAttachmentInfrastructure();
    const auto& blobs = attachmentBlobStore();
    if (!blobs) return std::nullopt;
    auto url = blobs->url(attachment.blobID, attachment.filename);
    if (!url) return std::nullopt;
    // A copy of another size is not this file (a fetch cut short, or an older file).
    std::error_code error;
    const auto size = std::filesystem::file_size(*url, error);
    if (error || static_cast<std::int64_t>(size) != attachment.byteSize) return std::nullopt;
    return *url;
}

bool AttachmentsStore::attachmentFileExists(const TaskAttachment& attachment) {
    return cachedAttachmentURL(attachment).has_value();
}

bool AttachmentsStore::isSharedWorkspaceWorking() const { return port_.isSharedWorkspaceWorking(); }

bool AttachmentsStore::canPromoteLocalAttachment(const TaskAttachment& attachment) {
    return attachment.storageKind == AttachmentStorageKind::local && canCreateRemoteAttachments() &&
           attachmentFileExists(attachment);
}

void AttachmentsStore::showProgress(const WorkItemID& itemID, AttachmentUploadProgress progress) {
    setAttachmentUploadProgress(itemID, std::move(progress.filename), std::move(progress.status), progress.fraction);
}

std::optional<std::string> AttachmentsStore::sourceFileRefusal(const std::filesystem::path& file) const {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error) return std::string(unreadableMessage);
    if (std::filesystem::is_directory(status)) return std::string(Policy::folderMessage);
    // A pipe or a device would never end, and a link's target is read as the file it names.
    if (!std::filesystem::is_regular_file(status)) return std::string(Policy::notRegularFileMessage);
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::string(unreadableMessage);
    if (size == 0) return std::string(Policy::emptyFileMessage);
    if (size > static_cast<std::uintmax_t>(Policy::maximumByteSize)) {
        return AttachmentBlobStoreError::fileTooLarge(static_cast<std::int64_t>(size), Policy::maximumByteSize)
            .errorDescription();
    }
    return std::nullopt;
}

// --- Uploading

Task<std::optional<TaskAttachment>> AttachmentsStore::importRemoteAttachment(
    std::filesystem::path file, WorkItemID itemID, const AttachmentContentTypeResolving& types) {
    // Worked out before the first wait: nothing of the caller's is read afterwards.
    const std::string filename = Policy::uploadFilename(file);
    auto [contentType, previewKind] = AttachmentPreviewClassifier::metadata(file.string(), types);

    if (!port_.snapshot().workItems.contains(itemID)) {
        port_.setLastError(CommandValidationError::itemNotFound(itemID).errorDescription());
        co_return std::nullopt;
    }
    if (port_.refuseNonOwnerMutation(itemID)) co_return std::nullopt;
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding) {
        port_.setLastError(std::string(remoteUnavailableMessage));
        co_return std::nullopt;
    }
    if (!account_.sharedAPIClient() || !account_.sharedSync()) {
        port_.setLastError(std::string(remoteSessionMessage));
        co_return std::nullopt;
    }
    // Refused before any request: nothing is sent of a file that cannot be attached.
    if (auto refusal = sourceFileRefusal(file)) {
        logFailure("remote_upload_failed", *refusal);
        port_.setLastError(std::move(refusal));
        co_return std::nullopt;
    }
    std::error_code sizeError;
    const auto byteSize = static_cast<std::int64_t>(std::filesystem::file_size(file, sizeError));
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
    const Waiting waiting{SharedAccountScope::capture(account_), *binding};

    const std::optional<AuthSession> session = co_await account_.currentSession(std::string(remoteSessionMessage));
    if (!waiting.projectHolds(account_, port_)) co_return std::nullopt;
    if (!session) {
        port_.setLastError(std::string(remoteSessionMessage));
        co_return std::nullopt;
    }
    const std::string accessToken = session->tokens.accessToken;

    port_.setSharedWorkspaceWorking(true);
    showProgress(itemID, Policy::progress(Policy::UploadStep::preparing, filename));
    // Each end clears the progress entry; only one that still shows this account touches
    // anything else.
    const auto end = [&](std::optional<std::string> sentence) {
        clearAttachmentUploadProgress(itemID);
        if (waiting.accountHolds(account_)) {
            port_.setSharedWorkspaceWorking(false);
            if (sentence) {
                logFailure("remote_upload_failed", *sentence, Sentence::mayRepeatServer);
                port_.setLastError(std::move(sentence));
            }
        }
        return std::optional<TaskAttachment>();
    };
    const auto failed = [&](const SharedWorkspaceAPIError& error) { return end(sharedWorkspaceFailureText(error)); };

    if (!opensForReading(file)) co_return end(std::string(unreadableMessage));

    showProgress(itemID, Policy::progress(Policy::UploadStep::creating, filename));
    AttachmentUploadCreateRequest request{itemID, filename, contentType, byteSize,
                                          folder_.dispatcher().attachmentID(),
                                          folder_.dispatcher().attachmentBlobID()};
    auto created = co_await client->createAttachmentUpload(waiting.binding.workspaceID,
                                                           waiting.binding.serverProjectID, std::move(request),
                                                           accessToken);
    if (!waiting.accountHolds(account_)) co_return end(std::nullopt);
    if (!created) co_return failed(created.error());
    const auto deleteUpload = [&]() -> Task<void> {
        (void)co_await client->deleteAttachment(waiting.binding.workspaceID, waiting.binding.serverProjectID,
                                                created->attachmentID, accessToken);
    };
    if (!waiting.projectHolds(account_, port_)) {
        co_await deleteUpload();
        co_return end(std::nullopt);
    }

    showProgress(itemID, Policy::progress(Policy::UploadStep::uploading, filename));
    // Streamed from the file in pieces; the second try reads it again from its start.
    auto sent = co_await client->uploadAttachmentFile(file, byteSize, *created);
    if (!waiting.accountHolds(account_)) co_return end(std::nullopt);
    if (!sent && Policy::shouldRetryUpload(sent.error()) && waiting.projectHolds(account_, port_)) {
        showProgress(itemID, Policy::progress(Policy::UploadStep::retrying, filename));
        sent = co_await client->uploadAttachmentFile(file, byteSize, *created);
        if (!waiting.accountHolds(account_)) co_return end(std::nullopt);
    }
    if (!waiting.projectHolds(account_, port_)) {
        co_await deleteUpload();
        co_return end(std::nullopt);
    }
    // A failure before completion leaves the server's unfinished upload to the server.
    if (!sent) co_return failed(sent.error());

    showProgress(itemID, Policy::progress(Policy::UploadStep::verifying, filename));
    auto completed = co_await client->completeAttachmentUpload(waiting.binding.workspaceID,
                                                               waiting.binding.serverProjectID, created->uploadID,
                                                               accessToken);
    if (!waiting.accountHolds(account_)) co_return end(std::nullopt);
    if (!completed) co_return failed(completed.error());
    if (!waiting.projectHolds(account_, port_)) {
        co_await deleteUpload();
        co_return end(std::nullopt);
    }
    if (!Policy::completionMatches(*completed, itemID, contentType, byteSize)) {
        co_await deleteUpload();
        co_return end(std::string(unexpectedUploadMessage));
    }

    const TaskAttachment attachment = Policy::remoteRecord(*completed, previewKind, completed->createdAt,
                                                           access_.viewerPersonID());
    showProgress(itemID, Policy::progress(Policy::UploadStep::syncing, attachment.filename));
    WorkspaceCommand attach{WorkspaceCommand::AddAttachment{folder_.nextCommandID(), itemID, attachment}};
    const SharedWriteResult written = co_await sync->submitSharedWrite(std::move(attach), SharedWriteKind::followUp);
    switch (Policy::afterWrite(written)) {
        case Policy::UploadAfterWrite::keep:
            break;
        case Policy::UploadAfterWrite::deleteUpload:
            // The write queue has told the user why.
            if (waiting.accountHolds(account_)) co_await deleteUpload();
            co_return end(std::nullopt);
        case Policy::UploadAfterWrite::catchUpThenDecide: {
            // The write may be on the server: the board is caught up first, and the upload
            // goes only when the task does not hold it.
            if (waiting.projectHolds(account_, port_)) co_await sync->reloadActiveSharedProject();
            if (waiting.projectHolds(account_, port_) &&
                !holdsAttachment(port_.snapshot(), itemID, attachment.id)) {
                co_await deleteUpload();
            }
            co_return end(std::nullopt);
        }
    }
    if (!waiting.accountHolds(account_)) co_return end(std::nullopt);
    showProgress(itemID, Policy::progress(Policy::UploadStep::attached, attachment.filename));
    clearAttachmentUploadProgress(itemID);
    port_.setSharedWorkspaceWorking(false);
    co_return attachment;
}

Task<std::optional<TaskAttachment>> AttachmentsStore::importAttachmentForCurrentContext(
    std::filesystem::path file, WorkItemID itemID, const AttachmentContentTypeResolving& types) {
    if (!canCreateRemoteAttachments()) co_return importAttachment(file, itemID, types);
    auto attached = co_await importRemoteAttachment(std::move(file), std::move(itemID), types);
    co_return attached;
}

// --- Fetching

Task<std::optional<std::filesystem::path>> AttachmentsStore::resolveAttachmentURL(TaskAttachment attachment) {
    if (auto cached = cachedAttachmentURL(attachment)) {
        if (remoteAttachmentDownloadFailed(attachment.id)) clearRemoteAttachmentDownloadFailure(attachment.id);
        port_.setLastError(std::nullopt);
        co_return cached;
    }
    if (attachment.storageKind != AttachmentStorageKind::remoteAvailable) {
        port_.setLastError(std::string(fileMissingMessage));
        co_return std::nullopt;
    }
    ensureLocalAttachmentInfrastructure();
    const std::shared_ptr<AttachmentBlobStoring> blobs = attachmentBlobStore();
    if (!blobs) {
        port_.setLastError(std::string(cacheUnavailableMessage));
        co_return std::nullopt;
    }
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding || !account_.sharedAPIClient()) {
        port_.setLastError(std::string(remoteDownloadSessionMessage));
        co_return std::nullopt;
    }
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    const Waiting waiting{SharedAccountScope::capture(account_), *binding};
    const std::optional<AuthSession> session =
        co_await account_.currentSession(std::string(remoteDownloadSessionMessage));
    if (!waiting.projectHolds(account_, port_)) co_return std::nullopt;
    if (!session) {
        port_.setLastError(std::string(remoteDownloadSessionMessage));
        co_return std::nullopt;
    }

    port_.setSharedWorkspaceWorking(true);
    if (remoteAttachmentDownloadFailed(attachment.id)) clearRemoteAttachmentDownloadFailure(attachment.id);
    // A late answer for another project or account writes nothing and marks nothing.
    const auto fail = [&](std::string sentence) -> std::optional<std::filesystem::path> {
        if (!waiting.projectHolds(account_, port_)) return std::nullopt;
        recordRemoteAttachmentDownloadFailure(attachment.id);
        logFailure("remote_download_failed", sentence, Sentence::mayRepeatServer);
        port_.setLastError(std::move(sentence));
        port_.setSharedWorkspaceWorking(false);
        return std::nullopt;
    };
    auto answer = co_await client->downloadAttachment(waiting.binding.workspaceID, waiting.binding.serverProjectID,
                                                      attachment.id, session->tokens.accessToken);
    if (!waiting.projectHolds(account_, port_)) co_return std::nullopt;
    if (!answer) co_return fail(sharedWorkspaceFailureText(answer.error()));
    if (!Policy::downloadMatches(*answer, attachment)) co_return fail(std::string(Policy::metadataMismatchMessage));
    // Written as it arrives into a file of its own beside the stored one, and moved into
    // place only with the recorded size: a fetch cut short or overlong never shows.
    auto written = blobs->prepareDownload(attachment.blobID, attachment.filename);
    if (!written) co_return fail(written.error().errorDescription());
    auto fetched = co_await client->downloadAttachmentDataToFile(answer->downloadURL, *written);
    if (!fetched || !waiting.projectHolds(account_, port_)) blobs->discardDownload(*written);
    if (!waiting.projectHolds(account_, port_)) co_return std::nullopt;
    if (!fetched) co_return fail(sharedWorkspaceFailureText(fetched.error()));
    auto stored = blobs->commitDownload(*written, attachment.blobID, attachment.filename, attachment.byteSize);
    if (!stored) co_return fail(stored.error().errorDescription());
    port_.setLastError(std::nullopt);
    port_.setSharedWorkspaceWorking(false);
    co_return stored->url;
}

}  // namespace dovede

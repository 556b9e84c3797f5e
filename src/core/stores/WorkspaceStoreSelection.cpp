// The progress of attachment uploads, the attachment downloads that failed, and taking the
// last error.
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

void WorkspaceStore::setAttachmentUploadProgress(const WorkItemID& itemID, std::string filename, std::string status,
                                                 double fraction) {
    change(Field::attachmentUploadProgressByWorkItem, attachmentUploadProgressByWorkItem_, [&](auto& progress) {
        progress.insert_or_assign(itemID, AttachmentUploadProgress{std::move(filename), std::move(status), fraction});
    });
}

void WorkspaceStore::clearAttachmentUploadProgress(const WorkItemID& itemID) {
    change(Field::attachmentUploadProgressByWorkItem, attachmentUploadProgressByWorkItem_,
           [&](auto& progress) { progress.erase(itemID); });
}

void WorkspaceStore::recordRemoteAttachmentDownloadFailure(const AttachmentID& attachmentID) {
    change(Field::remoteAttachmentDownloadFailures, remoteAttachmentDownloadFailures_,
           [&](auto& failures) { failures.insert(attachmentID); });
}

void WorkspaceStore::clearRemoteAttachmentDownloadFailure(const AttachmentID& attachmentID) {
    change(Field::remoteAttachmentDownloadFailures, remoteAttachmentDownloadFailures_,
           [&](auto& failures) { failures.erase(attachmentID); });
}

std::optional<std::string> WorkspaceStore::takeLastError() {
    std::optional<std::string> taken = lastError_;
    if (taken) setLastError(std::nullopt);
    return taken;
}

}  // namespace dovede

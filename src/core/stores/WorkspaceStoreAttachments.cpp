// The store's side of local attachment files: which files a command orphans, deleting
// them with a retry debt, collecting folders nothing references, and the files held
// while a deletion can still be undone.
#include <algorithm>

#include "core/stores/LocalAttachmentCleanup.hpp"
#include "core/stores/LocalAttachmentCleanupPolicy.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

namespace {

std::vector<AttachmentBlobID> sortedDebt(const std::unordered_set<AttachmentBlobID>& debt) {
    std::vector<AttachmentBlobID> sorted(debt.begin(), debt.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const AttachmentBlobID& lhs, const AttachmentBlobID& rhs) { return lhs.rawValue < rhs.rawValue; });
    return sorted;
}

}  // namespace

std::shared_ptr<AttachmentBlobStoring> WorkspaceStore::makeAttachmentBlobStore(const ProjectID& projectID) const {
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
            opened->setAttachmentBlobStore(project_.attachmentBlobStore());
            project_ = std::move(*opened);
        }
    }
    if (!project_.attachmentBlobStore()) project_.setAttachmentBlobStore(makeAttachmentBlobStore(activeProjectID_));
}

std::vector<AttachmentBlobID> WorkspaceStore::localAttachmentBlobIDsToDelete(const WorkspaceCommand& command) const {
    return LocalAttachmentCleanupPolicy::blobIDsToDelete(command, snapshot_);
}

std::vector<AttachmentBlobID> WorkspaceStore::cleanupLocalAttachmentBlobs(const std::vector<AttachmentBlobID>& blobIDs) {
    const auto& blobs = project_.attachmentBlobStore();
    if (!blobs || blobIDs.empty()) return {};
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
    if (outcome.lastError) setLastError(std::move(outcome.lastError));
}

void WorkspaceStore::releaseDeletedAttachmentBlobs(LocalDeletionSession::HeldAttachmentBlobs held) {
    if (held.store == project_.attachmentBlobStore()) {
        // A failure stays in the debt and is retried with the next collection.
        (void)cleanupLocalAttachmentBlobs(held.blobIDs);
    } else {
        // The project changed meanwhile; its folders are collected when it is opened again.
        (void)LocalAttachmentCleanup::cleanup(*held.store, held.blobIDs, {});
    }
}

}  // namespace dovede

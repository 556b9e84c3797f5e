// The store's side of local attachment files: which files a command orphans, deleting
// them with a retry debt, and the files held while a deletion can be undone.
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

void WorkspaceStore::ensureLocalAttachmentInfrastructure() {}

std::vector<AttachmentBlobID> WorkspaceStore::localAttachmentBlobIDsToDelete(const WorkspaceCommand&) const {
    return {};
}

std::vector<AttachmentBlobID> WorkspaceStore::cleanupLocalAttachmentBlobs(const std::vector<AttachmentBlobID>&) {
    return {};
}

void WorkspaceStore::garbageCollectLocalAttachmentBlobs(bool) {}

void WorkspaceStore::releaseHeldAttachmentBlobs() { heldAttachmentBlobs_.reset(); }

std::shared_ptr<AttachmentBlobStoring> WorkspaceStore::makeAttachmentBlobStore(const ProjectID&) const { return nullptr; }

}  // namespace dovede

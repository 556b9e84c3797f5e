/*
 * Works out from the snapshot before a command which local blobs the command leaves unused. Each
 * handled command becomes a test on a list owner and an attachment, and one shared pass uses that
 * test to split the attachments into freed and remaining ones. Nothing is deleted here; the result
 * is only a list of identifiers. The snapshot has to be the earlier one, because the records to
 * examine may be gone from the later one.
 */
#include "core/storage/attachments/LocalAttachmentCleanupPolicy.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>

#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"

namespace dovede::LocalAttachmentCleanupPolicy {
namespace {

// A remoteAvailable attachment is never a candidate itself, but it can hold back a folder that a
// freed local one shares.
bool hasFileOnDisk(const TaskAttachment& attachment) {
    return attachment.storageKind == AttachmentStorageKind::local ||
           attachment.storageKind == AttachmentStorageKind::remoteAvailable;
}

// Which attachments of the snapshot the command takes away, given the task whose list
// holds the record (not the record's own `workItemID`, which nothing forces to match).
using Freed = std::function<bool(const WorkItemID& listOwner, const TaskAttachment&)>;

std::vector<AttachmentBlobID> blobsFreedBy(const WorkspaceSnapshot& before, const Freed& freed) {
    std::vector<AttachmentBlobID> candidates;
    // Holds folder names rather than identifiers, because deleting a blob removes its whole folder
    // and different identifiers can map to the same one.
    std::unordered_set<std::string> stillNeeded;
    for (const auto& [itemID, attachments] : before.attachmentsByWorkItem) {
        for (const auto& attachment : attachments) {
            if (freed(itemID, attachment)) {
                if (attachment.storageKind == AttachmentStorageKind::local) candidates.push_back(attachment.blobID);
            } else if (hasFileOnDisk(attachment)) {
                stillNeeded.insert(LocalAttachmentBlobStore::folderName(attachment.blobID));
            }
        }
    }
    // Has to wait until the walk is over, since the attachment that needs a folder may come after
    // the freed one. If tasks A and B both hold local blob x and only A is deleted, x is a
    // candidate through A and needed through B, so nothing is returned.
    std::erase_if(candidates, [&](const AttachmentBlobID& blobID) {
        return stillNeeded.contains(LocalAttachmentBlobStore::folderName(blobID));
    });
    // Sorting comes first because unique drops only neighbouring repeats. Distinct identifiers
    // that share a folder name both stay in the list.
    std::ranges::sort(candidates);
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return candidates;
}

bool isComplete(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID) {
    const auto item = snapshot.workItems.find(itemID);
    return item != snapshot.workItems.end() && item->second.status == WorkStatus::complete;
}

// The attachments of the given tasks, when the snapshot has the task.
std::vector<AttachmentBlobID> blobsOfTasks(const WorkspaceSnapshot& before,
                                           const std::unordered_set<WorkItemID>& itemIDs) {
    // Attachments listed under a task the snapshot lacks are not freed. They count as remaining
    // and so keep their folders.
    return blobsFreedBy(before, [&](const WorkItemID& owner, const TaskAttachment&) {
        return itemIDs.contains(owner) && before.workItems.contains(owner);
    });
}

}  // namespace

std::vector<AttachmentBlobID> blobIDsToDelete(const WorkspaceCommand& command, const WorkspaceSnapshot& before) {
    if (const auto* deletion = command.getIf<WorkspaceCommand::DeleteCompletedWorkItem>()) {
        // A task that is missing or not complete frees nothing.
        if (!isComplete(before, deletion->itemID)) return {};
        return blobsOfTasks(before, {deletion->itemID});
    }
    if (const auto* deletion = command.getIf<WorkspaceCommand::DeleteWorkItems>()) {
        return blobsOfTasks(before, {deletion->itemIDs.begin(), deletion->itemIDs.end()});
    }
    if (command.is<WorkspaceCommand::ClearCompletedWorkItems>()) {
        std::unordered_set<WorkItemID> complete;
        for (const auto& [itemID, item] : before.workItems)
            if (item.status == WorkStatus::complete) complete.insert(itemID);
        return blobsOfTasks(before, complete);
    }
    if (const auto* removal = command.getIf<WorkspaceCommand::RemoveAttachment>()) {
        // The reducer removes the record with that identifier from the task's list.
        return blobsFreedBy(before, [&](const WorkItemID& owner, const TaskAttachment& attachment) {
            // Both parts must match: a record with the same identifier in another task's list
            // stays, and still protects its folder.
            return owner == removal->itemID && attachment.id == removal->attachmentID;
        });
    }
    return {};
}

}  // namespace dovede::LocalAttachmentCleanupPolicy

#pragma once

#include <vector>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// Which local blob folders a command leaves without an owner.
namespace dovede::LocalAttachmentCleanupPolicy {

// The blobs of local attachments that `command` frees, read from `before`, the snapshot as
// it was before the command was applied; sorted by raw value, without repeats.
//
//   deleteCompletedWorkItem   the task's local blobs, when the task is there and complete
//   deleteWorkItems           the local blobs of the listed tasks that are there
//   clearCompletedWorkItems   the local blobs of every complete task
//   removeAttachment          the named attachment's blob, when it is local
//   anything else             nothing
//
// Blobs of attachments stored on the server are never freed here (their downloaded copies
// go at the next garbage collection). A blob is not freed while an attachment the command
// leaves in place still needs its folder — the same identifier, or one sharing its folder
// name — as a local file or a downloaded copy.
std::vector<AttachmentBlobID> blobIDsToDelete(const WorkspaceCommand& command, const WorkspaceSnapshot& before);

}  // namespace dovede::LocalAttachmentCleanupPolicy

#pragma once

#include <unordered_map>
#include <unordered_set>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/attachments/AttachmentUploadProgress.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// What the attachments feature keeps beside the project's own files.
struct AttachmentsState {
    // How far each task's attachment upload has come; observed as
    // `attachmentUploadProgressByWorkItem`.
    std::unordered_map<WorkItemID, AttachmentUploadProgress> uploadProgressByWorkItem;
    // The server-stored attachments whose download failed; observed as
    // `remoteAttachmentDownloadFailures`.
    std::unordered_set<AttachmentID> remoteDownloadFailures;
    // Files whose deletion failed, deleted again by the next cleanup or collection; forgotten
    // when another project or account opens.
    std::unordered_set<AttachmentBlobID> cleanupDebt;

    friend bool operator==(const AttachmentsState&, const AttachmentsState&) = default;
};

}  // namespace dovede

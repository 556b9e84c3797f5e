#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/attachments/AttachmentPreviewKind.hpp"
#include "core/models/attachments/AttachmentUploadProgress.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/services/attachments/AttachmentDownloadResponse.hpp"
#include "core/services/attachments/AttachmentMetadataResponse.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {
struct WorkspaceSnapshot;
}

// The rules of moving an attachment's bytes to and from the workspace server: the steps an
// upload shows, which failed transfer is tried once more, what a download must match, the
// record a completed upload becomes, which attachments a share promotes and in what order,
// and what becomes of a server upload whose attaching write did not land.
namespace dovede::AttachmentTransferPolicy {

// The largest file sent or fetched, the same both ways as the blob store's limit.
inline constexpr std::int64_t maximumByteSize = 52'428'800;

// The phases of one upload, in order, as the progress notice shows them.
enum class UploadStep : std::uint8_t { preparing, creating, uploading, retrying, verifying, syncing, attached };
std::string_view statusText(UploadStep step);
double fraction(UploadStep step);
AttachmentUploadProgress progress(UploadStep step, std::string filename);

// The one retry of a storage transfer: a timeout, a too-early or rate-limited request, a
// server failure, a broken transfer or an answer that was no answer. Everything else is final.
bool shouldRetryUpload(const SharedWorkspaceAPIError& error);

// The name a picked file is uploaded under: its last path component, "attachment" without one.
std::string uploadFilename(const std::filesystem::path& file);

inline constexpr std::string_view folderMessage = "Folders cannot be attached yet.";
inline constexpr std::string_view emptyFileMessage = "Attachment file is empty.";
inline constexpr std::string_view notRegularFileMessage = "Only regular files can be attached.";
inline constexpr std::string_view metadataMismatchMessage =
    "Downloaded attachment metadata did not match the task attachment.";

// A download is taken only when the server describes the very file the task records, and
// its link is a web address (never a file or another scheme on this machine).
bool downloadMatches(const AttachmentDownloadResponse& answer, const TaskAttachment& attachment);
bool isTransferLink(std::string_view url);

// The task's record of a completed upload: the server's identifiers, name, type and size,
// stored on the server; the preview kind, time and creator are the caller's.
TaskAttachment remoteRecord(const AttachmentMetadataResponse& answer, AttachmentPreviewKind previewKind,
                            Instant createdAt, std::optional<PersonID> createdBy);
// Whether the server's completion answer is the upload that was asked for: the same task,
// type and size, not deleted (the identifiers and the kept name are the server's to choose).
bool completionMatches(const AttachmentMetadataResponse& answer, const WorkItemID& itemID,
                       std::string_view contentType, std::int64_t byteSize);

// The local attachments a share moves to the server, by task identifier and then by
// attachment identifier, so that a repeated share walks them in the same order.
std::vector<TaskAttachment> promotionCandidates(const WorkspaceSnapshot& snapshot);

// What becomes of a completed server upload once the write attaching it has ended.
enum class UploadAfterWrite : std::uint8_t {
    // The task holds it: nothing to undo.
    keep,
    // The write is known not to be on the server: the upload is deleted.
    deleteUpload,
    // The write may be on the server: catch the board up first and delete the upload only
    // when the task does not hold it.
    catchUpThenDecide,
};
UploadAfterWrite afterWrite(const SharedWriteResult& result);
// The same for a command appended directly: a refusal of the server's rules, or a request
// that never reached it, is known not to be stored; anything else may be.
UploadAfterWrite afterAppendFailure(const SharedWorkspaceAPIError& error);

}  // namespace dovede::AttachmentTransferPolicy

/*
 * Decides the questions around an attachment transfer without doing any input or output: each
 * function works from its arguments and a constant table. Progress texts and fractions come from
 * one row per step, server answers are compared field by field with what was expected, and errors
 * are sorted by kind and status code. The last two functions choose whether a finished upload is
 * kept, deleted or judged after catching up.
 */
#include "core/services/attachments/AttachmentTransferPolicy.hpp"

#include <algorithm>
#include <array>

#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede::AttachmentTransferPolicy {

namespace {

struct StepRow {
    UploadStep step;
    std::string_view status;
    double fraction;
};

constexpr std::array<StepRow, 7> steps{{
    {UploadStep::preparing, "Preparing upload", 0.1},
    {UploadStep::creating, "Creating upload", 0.25},
    {UploadStep::uploading, "Uploading file", 0.5},
    {UploadStep::retrying, "Retrying upload", 0.55},
    {UploadStep::verifying, "Verifying upload", 0.75},
    {UploadStep::syncing, "Syncing task", 0.9},
    {UploadStep::attached, "Attached", 1.0},
}};

// The step's numeric value is the index, so the table must keep the order of UploadStep and hold a
// row for each value; retrying is 3 and finds 0.55.
const StepRow& row(UploadStep step) { return steps[static_cast<std::size_t>(step)]; }

}  // namespace

std::string_view statusText(UploadStep step) { return row(step).status; }
double fraction(UploadStep step) { return row(step).fraction; }

AttachmentUploadProgress progress(UploadStep step, std::string filename) {
    return AttachmentUploadProgress{std::move(filename), std::string(statusText(step)), fraction(step)};
}

bool shouldRetryUpload(const SharedWorkspaceAPIError& error) {
    if (const auto* server = std::get_if<SharedWorkspaceAPIError::Server>(&error.value)) {
        const auto status = server->statusCode;
        // So 503 and 429 are tried again, while 404 or 413 is final.
        return status == 408 || status == 425 || status == 429 || (status >= 500 && status <= 599);
    }
    return error.is<SharedWorkspaceAPIError::Transport>() || error.is<SharedWorkspaceAPIError::InvalidResponse>();
}

std::string uploadFilename(const std::filesystem::path& file) {
    // A path that ends in a separator has no last component, so "photos/" takes the fallback name.
    std::string name = file.filename().string();
    return name.empty() ? std::string("attachment") : name;
}

bool isTransferLink(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

bool downloadMatches(const AttachmentDownloadResponse& answer, const TaskAttachment& attachment) {
    // One differing field is enough to refuse the download, even when the link itself is
    // acceptable.
    return answer.filename == attachment.filename && answer.contentType == attachment.contentType &&
           answer.byteSize == attachment.byteSize && isTransferLink(answer.downloadURL);
}

TaskAttachment remoteRecord(const AttachmentMetadataResponse& answer, AttachmentPreviewKind previewKind,
                            Instant createdAt, std::optional<PersonID> createdBy) {
    // The server's own creation time and creator in the answer are not used; the arguments fill
    // those fields.
    return TaskAttachment{.id = answer.attachmentID,
                          .workItemID = answer.workItemID,
                          .blobID = answer.blobID,
                          .filename = answer.filename,
                          .contentType = answer.contentType,
                          .byteSize = answer.byteSize,
                          .previewKind = previewKind,
                          .storageKind = AttachmentStorageKind::remoteAvailable,
                          .createdAt = createdAt,
                          .createdBy = std::move(createdBy)};
}

bool completionMatches(const AttachmentMetadataResponse& answer, const WorkItemID& itemID,
                       std::string_view contentType, std::int64_t byteSize) {
    // The filename is left out of the comparison, so an upload the server renamed still matches.
    return answer.workItemID == itemID && answer.contentType == contentType &&
           answer.byteSize == byteSize && !answer.deletedAt;
}

std::vector<TaskAttachment> promotionCandidates(const WorkspaceSnapshot& snapshot) {
    std::vector<TaskAttachment> candidates;
    for (const auto& [itemID, attachments] : snapshot.attachmentsByWorkItem) {
        for (const auto& attachment : attachments) {
            // Attachments of another storage kind, such as those already remoteAvailable, are
            // passed over, so a repeated share does not pick them up again.
            if (attachment.storageKind == AttachmentStorageKind::local) candidates.push_back(attachment);
        }
    }
    // The attachment identifier breaks ties within one task, which makes the order independent of
    // how the snapshot's map is walked.
    std::sort(candidates.begin(), candidates.end(), [](const TaskAttachment& lhs, const TaskAttachment& rhs) {
        if (lhs.workItemID.rawValue != rhs.workItemID.rawValue) return lhs.workItemID.rawValue < rhs.workItemID.rawValue;
        return lhs.id.rawValue < rhs.id.rawValue;
    });
    return candidates;
}

UploadAfterWrite afterWrite(const SharedWriteResult& result) {
    // Landing is tested first, so a write that landed keeps its upload whatever the later tests
    // would say.
    if (result.didLand()) return UploadAfterWrite::keep;
    if (result.isRefused() || result.isServerUnreached()) return UploadAfterWrite::deleteUpload;
    return UploadAfterWrite::catchUpThenDecide;
}

UploadAfterWrite afterAppendFailure(const SharedWorkspaceAPIError& error) {
    using Error = SharedWorkspaceAPIError;
    if (const auto* server = std::get_if<Error::Server>(&error.value)) {
        const auto status = server->statusCode;
        // A 403 or 409 means the command was turned down, so the upload can go. A 408, 425, 429 or
        // 500 leaves open whether it was stored, and deleting at once could take the file from a
        // task that holds it.
        const bool refused = status >= 400 && status <= 499 && status != 408 && status != 425 && status != 429;
        return refused ? UploadAfterWrite::deleteUpload : UploadAfterWrite::catchUpThenDecide;
    }
    if (const auto* transport = std::get_if<Error::Transport>(&error.value)) {
        return transport->serverUnreached ? UploadAfterWrite::deleteUpload : UploadAfterWrite::catchUpThenDecide;
    }
    if (error.is<Error::InvalidResponse>()) return UploadAfterWrite::catchUpThenDecide;
    // The remaining error kinds are treated like a refusal.
    return UploadAfterWrite::deleteUpload;
}

}  // namespace dovede::AttachmentTransferPolicy

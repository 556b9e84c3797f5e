#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"

// Deleting the blob folders of the active project, with a record of the deletions that
// failed (the cleanup debt: identifiers sorted by raw value, without repeats), and
// collecting the folders that no attachment references any more. The workspace store owns
// the debt and its last error; these routines tell it what to store.
namespace dovede::LocalAttachmentCleanup {

// The one sentence of every cleanup report.
inline constexpr std::string_view cleanupFailureSentence =
    "Some attachment files could not be deleted. Dovede will retry cleanup.";
// Followed by the failure's description.
inline constexpr std::string_view repairFailurePrefix = "Attachment storage repair could not complete. ";

// The cleanup sentence for a non-empty list of failed deletions, none for an empty one.
std::optional<std::string> cleanupFailureMessage(const std::vector<AttachmentBlobID>& failed);

struct CleanupOutcome {
    // The deletions that failed, sorted by raw value.
    std::vector<AttachmentBlobID> failed;
    // The new cleanup debt.
    std::vector<AttachmentBlobID> debt;

    friend bool operator==(const CleanupOutcome&, const CleanupOutcome&) = default;
};

// Deletes the folder of each distinct identifier once. A failed one joins the debt; a
// successful one leaves it; debt entries not in the list stay untouched. An empty list
// changes nothing and retries nothing. (Without a blob store the caller changes nothing.)
CleanupOutcome cleanup(const AttachmentBlobStoring& blobStore, const std::vector<AttachmentBlobID>& blobIDs,
                       const std::vector<AttachmentBlobID>& debt);

struct GarbageCollectionOutcome {
    bool succeeded = false;
    // The new cleanup debt: emptied on success, unchanged on failure.
    std::vector<AttachmentBlobID> debt;
    // The sentence to put into the store's last error; absent means leave it as it is.
    std::optional<std::string> lastError;

    friend bool operator==(const GarbageCollectionOutcome&, const GarbageCollectionOutcome&) = default;
};

// Removes every blob folder that the snapshot's local and downloaded attachments do not
// name. On failure the folders removed before it stay removed; with `reportFailures` the
// last error becomes the repair sentence, otherwise the cleanup sentence when debt remains.
// (Without a blob store the caller counts it a success and changes nothing.)
GarbageCollectionOutcome garbageCollect(const AttachmentBlobStoring& blobStore, const WorkspaceSnapshot& snapshot,
                                        const std::vector<AttachmentBlobID>& debt, bool reportFailures);

}  // namespace dovede::LocalAttachmentCleanup

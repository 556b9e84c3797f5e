/*
 * Runs deletions against the blob store and hands back plain values: the debt to keep and, where
 * one is due, a message. No state is held here, so the caller has to store the returned debt or
 * the record of failed deletions is lost. Deletion is judged per identifier, collection as one
 * whole.
 */
#include "core/storage/attachments/LocalAttachmentCleanup.hpp"

#include <algorithm>
#include <set>

#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"

namespace dovede::LocalAttachmentCleanup {

std::optional<std::string> cleanupFailureMessage(const std::vector<AttachmentBlobID>& failed) {
    if (failed.empty()) return std::nullopt;
    return std::string(cleanupFailureSentence);
}

CleanupOutcome cleanup(const AttachmentBlobStoring& blobStore, const std::vector<AttachmentBlobID>& blobIDs,
                       const std::vector<AttachmentBlobID>& debt) {
    // The debt comes back exactly as given here, without the sorting and merging of repeats done
    // below.
    if (blobIDs.empty()) return {{}, debt};
    // Ordered sets give the sorted, repeat-free lists directly.
    std::set<AttachmentBlobID> pending(debt.begin(), debt.end());
    std::set<AttachmentBlobID> failed;
    for (const auto& blobID : std::set<AttachmentBlobID>(blobIDs.begin(), blobIDs.end())) {
        // With debt a, b and a list of b, c where only c fails, b leaves and c joins: failed is c,
        // debt is a, c.
        if (blobStore.deleteBlob(blobID)) {
            pending.erase(blobID);
        } else {
            pending.insert(blobID);
            failed.insert(blobID);
        }
    }
    return {{failed.begin(), failed.end()}, {pending.begin(), pending.end()}};
}

GarbageCollectionOutcome garbageCollect(const AttachmentBlobStoring& blobStore, const WorkspaceSnapshot& snapshot,
                                        const std::vector<AttachmentBlobID>& debt, bool reportFailures) {
    const auto collected = blobStore.garbageCollect(referencedAttachmentCacheBlobIDs(snapshot));
    if (collected) return {true, {}, std::nullopt};
    std::optional<std::string> lastError;
    // Reporting outranks the debt, so the repair sentence is used even when debt remains.
    if (reportFailures) {
        lastError = std::string(repairFailurePrefix) + collected.error().errorDescription();
    } else if (!debt.empty()) {
        lastError = std::string(cleanupFailureSentence);
    }
    return {false, debt, std::move(lastError)};
}

}  // namespace dovede::LocalAttachmentCleanup

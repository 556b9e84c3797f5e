// Moving a project's local files to the workspace server (one on request, all of them when
// a project is shared), removing an attachment where it lives, and re-linking a missing
// file followed by its promotion.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/services/attachments/AttachmentTransferPolicy.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/storage/eventlog/WorkspaceEventLogging.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"

namespace dovede {

namespace Policy = AttachmentTransferPolicy;

namespace {

// Looks the attachment up by task and then by identifier, and answers a copy, so callers can keep
// it across waits while the snapshot changes. None when the task has no list or the list no longer
// names the attachment.
std::optional<TaskAttachment> currentRecord(const WorkspaceSnapshot& snapshot, const TaskAttachment& attachment) {
    const auto list = snapshot.attachmentsByWorkItem.find(attachment.workItemID);
    if (list == snapshot.attachmentsByWorkItem.end()) return std::nullopt;
    const auto found = std::find_if(list->second.begin(), list->second.end(),
                                    [&](const TaskAttachment& listed) { return listed.id == attachment.id; });
    if (found == list->second.end()) return std::nullopt;
    return *found;
}

// The size of a stored file that can be sent: readable, not empty and within the limit.
std::optional<std::int64_t> sendableSize(const std::filesystem::path& file) {
    // Opening is the readability test: the size query below works from metadata and can succeed on
    // a file this process may not read.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // The error is tested first because a failed size query answers the largest unsigned value. A
    // file of exactly the maximum passes, one byte more does not, and that bound also makes the
    // cast to a signed size lossless.
    if (error || size == 0 || size > static_cast<std::uintmax_t>(Policy::maximumByteSize)) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

// Tells whether a listing of server events contains the addition of this attachment, which is how
// an append with an unclear answer is found to have landed.
bool addsAttachment(const std::vector<SharedWorkspaceEventEnvelope>& envelopes, const AttachmentID& attachmentID) {
    return std::any_of(envelopes.begin(), envelopes.end(), [&](const SharedWorkspaceEventEnvelope& envelope) {
        const auto* added = envelope.payload.getIf<WorkspaceEvent::AttachmentAdded>();
        return added && added->attachment.id == attachmentID;
    });
}

// The result can't fall below the floor: with floor 40 and sequences 42 and 41 it is 42, and with
// an empty list it stays 40. The envelopes need not be sorted.
std::int64_t highestSequence(const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::int64_t floor) {
    for (const auto& envelope : envelopes) floor = std::max(floor, envelope.serverSequence);
    return floor;
}

}  // namespace

// The choice and the order both come from the policy, applied to the snapshot as it is at the
// call; nothing here checks that the files are still on disk.
std::vector<TaskAttachment> AttachmentsStore::localAttachmentsForRemotePromotion() const {
    return Policy::promotionCandidates(port_.snapshot());
}

// Files go strictly one after another, because each append needs the sequence left by the one
// before. Starting at 10, if the first append answers 12, the second file is appended at 12. That
// cursor lives in the outcome, so whenever the loop stops, it matches the events collected so far.
Task<AttachmentPromotionOutcome> AttachmentsStore::promoteLocalAttachmentsToRemote(
    std::vector<TaskAttachment> attachments, SharedWorkspaceProjectBinding binding, std::int64_t initialSequence,
    std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) {
    AttachmentPromotionOutcome outcome;
    outcome.latestSequence = initialSequence;
    // A shared pointer of its own, not the reference the getter returns, keeps the blob store
    // alive through the waits below even if the session lets go of it.
    const std::shared_ptr<AttachmentBlobStoring> blobs = attachmentBlobStore();
    if (!blobs) {
        outcome.failure = std::string(missingLocalStoreMessage);
        co_return outcome;
    }
    // Captured before the first wait, since the signed-in account can change during any of them;
    // later steps compare against this scope.
    const SharedAccountScope account = SharedAccountScope::capture(account_);
    const UUID workspaceID = binding.workspaceID;
    const UUID projectID = binding.serverProjectID;
    for (const TaskAttachment& local : attachments) {
        const WorkItemID itemID = local.workItemID;
        // Removes the task's progress entry and records the sentence, but can't leave the loop
        // itself: each call must be followed by a break, or the next step would run on a failed
        // file.
        const auto stop = [&](std::string sentence) {
            clearAttachmentUploadProgress(itemID);
            outcome.failure = std::move(sentence);
        };
        // Another account or server now: nothing more is sent.
        if (!account.holds(account_)) {
            stop(std::string(remoteSessionMessage));
            break;
        }
        showProgress(itemID, Policy::progress(Policy::UploadStep::preparing, local.filename));
        auto url = blobs->url(local.blobID, local.filename);
        // An empty size has two causes, a path the blob store could not give or a file that can't
        // be sent; the refusal below looks at the path again to pick the right sentence.
        const std::optional<std::int64_t> size = url ? sendableSize(*url) : std::nullopt;
        if (!size) {
            stop(url ? std::string(notAvailableForTeamMessage) : url.error().errorDescription());
            break;
        }
        // One measured size serves the create request, both transfer tries and the completion
        // check, so they all speak of the same byte count.
        const std::int64_t byteSize = *size;

        showProgress(itemID, Policy::progress(Policy::UploadStep::creating, local.filename));
        AttachmentUploadCreateRequest request{itemID, local.filename, local.contentType, byteSize, local.id,
                                              local.blobID};
        auto created = co_await client->createAttachmentUpload(workspaceID, projectID, std::move(request), accessToken);
        if (!created) {
            stop(sharedWorkspaceFailureText(created.error()));
            break;
        }
        showProgress(itemID, Policy::progress(Policy::UploadStep::uploading, local.filename));
        auto sent = co_await client->uploadAttachmentFile(*url, byteSize, *created);
        // The second try reuses the upload already created instead of asking for another. Its
        // result replaces the first, so the check below judges whichever try came last.
        if (!sent && Policy::shouldRetryUpload(sent.error()) && account.holds(account_)) {
            showProgress(itemID, Policy::progress(Policy::UploadStep::retrying, local.filename));
            sent = co_await client->uploadAttachmentFile(*url, byteSize, *created);
        }
        if (!sent) {
            stop(sharedWorkspaceFailureText(sent.error()));
            break;
        }
        showProgress(itemID, Policy::progress(Policy::UploadStep::verifying, local.filename));
        auto completed = co_await client->completeAttachmentUpload(workspaceID, projectID, created->uploadID, accessToken);
        if (!completed) {
            stop(sharedWorkspaceFailureText(completed.error()));
            break;
        }
        // From here on the server's identifier is the one that counts: the deletion and the search
        // through listed events both use it, not the local record's.
        const AttachmentID serverID = completed->attachmentID;
        // The coroutine captures by reference, so it has to be awaited while this iteration's
        // variables are alive, as each use does. Its result is dropped so that a failed deletion
        // does not hide the failure that led to it.
        const auto deleteUpload = [&]() -> Task<void> {
            (void)co_await client->deleteAttachment(workspaceID, projectID, serverID, accessToken);
        };
        if (!account.holds(account_) ||
            !Policy::completionMatches(*completed, itemID, local.contentType, byteSize)) {
            // The scope is tested again because a mismatch can be found with the account
            // unchanged; after a change no deletion is sent either.
            if (account.holds(account_)) co_await deleteUpload();
            stop(std::string(unexpectedUploadMessage));
            break;
        }
        // Preview kind, creation time and creator are carried over from the local record, so
        // moving the file does not make it look newly added by someone else.
        TaskAttachment promoted = Policy::remoteRecord(*completed, local.previewKind, local.createdAt, local.createdBy);
        showProgress(completed->workItemID, Policy::progress(Policy::UploadStep::syncing, completed->filename));
        // With the binding's board mode: a collective project refuses the personal contract.
        WorkspaceCommand attach{
            WorkspaceCommand::AddAttachment{folder_.nextCommandID(), completed->workItemID, promoted}};
        auto appended = co_await client->appendCommand(workspaceID, projectID, outcome.latestSequence,
                                                       std::move(attach), binding.boardMode, accessToken);
        if (!appended) {
            const SharedWorkspaceAPIError error = appended.error();
            bool landed = false;
            // Just the failures the policy calls undecided are worth a listing. For the others, or
            // once the account changed, `landed` stays false and the failure path below runs.
            if (Policy::afterAppendFailure(error) == Policy::UploadAfterWrite::catchUpThenDecide &&
                account.holds(account_)) {
                // The append may be on the server: what followed the cursor says.
                auto listed = co_await client->listEvents(workspaceID, projectID, outcome.latestSequence, accessToken);
                // With the cursor at 12 and events 13 and 14 listed, 14 adding this file, the
                // cursor becomes 14 and both events are kept. Taking the whole listing matters:
                // moving the cursor past 13 without keeping it would lose that change.
                if (listed && addsAttachment(*listed, serverID)) {
                    landed = true;
                    outcome.latestSequence = highestSequence(*listed, outcome.latestSequence);
                    outcome.events.insert(outcome.events.end(), listed->begin(), listed->end());
                }
                if (!listed) {
                    // Still unknown: the upload stays rather than leave a task naming nothing.
                    stop(sharedWorkspaceFailureText(error));
                    break;
                }
            }
            // Reached when the failure was definite, the listing lacks the attachment, or the
            // account changed; the upload is then removed if the account still holds.
            if (!landed) {
                if (account.holds(account_)) co_await deleteUpload();
                stop(sharedWorkspaceFailureText(error));
                break;
            }
        } else {
            outcome.events.insert(outcome.events.end(), appended->events.begin(), appended->events.end());
            // The next file's append starts from this sequence.
            outcome.latestSequence = appended->latestSequence;
        }
        showProgress(completed->workItemID, Policy::progress(Policy::UploadStep::attached, completed->filename));
        // Added after the append is known to have landed, so the list holds files the server's
        // project really names. `promoted` is moved from and must not be read below.
        outcome.attachments.push_back(std::move(promoted));
        clearAttachmentUploadProgress(itemID);
        // The later steps were shown under the task named in the server's answer, so that entry is
        // cleared too if it differs from the local one.
        if (completed->workItemID != itemID) clearAttachmentUploadProgress(completed->workItemID);
    }
    co_return outcome;
}

std::expected<void, std::string> AttachmentsStore::appendLocalAttachmentPromotion(const TaskAttachment& promoted) {
    auto& project = folder_.projectSession();
    if (!project.hasProjectLog()) return std::unexpected(std::string(missingLocalStoreMessage));
    const auto& dispatcher = project.dispatcher();
    const WorkspaceEvent event{WorkspaceEvent::AttachmentStoragePromoted{
        dispatcher.eventID(), folder_.nextCommandID(), port_.now(), promoted.workItemID, promoted}};
    // Disk before memory: the snapshot changes only once the log holds the event.
    if (auto appended = dispatcher.eventLog->appendAfter({event}, port_.snapshot()); !appended) {
        // Returning here leaves the snapshot and the session's record of appended events
        // untouched, so memory does not run ahead of the log.
        return std::unexpected(appended.error().errorDescription());
    }
    // The snapshot and the session's events are both brought up to date before anyone is notified,
    // so observers that read back see the promoted record.
    WorkspaceReducer::reduce(port_.snapshotInPlace(), event);
    project.noteAppended({event});
    port_.notify(WorkspaceStoreField::snapshot);
    port_.runAfterSnapshotChange();
    return {};
}

Task<bool> AttachmentsStore::promoteLocalAttachmentForCurrentContext(TaskAttachment attachment) {
    // Covers three refusals at once: a file that isn't local, a project that isn't shared, and a
    // file not on disk. The sentence about sharing wins when it applies; otherwise the file is
    // named as the reason.
    if (!canPromoteLocalAttachment(attachment)) {
        auto sentence = remoteAttachmentUnavailableSentence();
        port_.setLastError(sentence ? std::move(sentence) : std::string(notAvailableForTeamMessage));
        co_return false;
    }
    // The argument may be an old copy held by a screen. The current record decides, so a file
    // promoted meanwhile is refused here and not sent twice.
    const auto current = currentRecord(port_.snapshot(), attachment);
    if (!current || current->storageKind != AttachmentStorageKind::local) {
        port_.setLastError(std::string(attachmentMetadataUnavailableMessage));
        co_return false;
    }
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding || !account_.sharedAPIClient() || !account_.sharedSync()) {
        port_.setLastError(std::string(remoteSessionMessage));
        co_return false;
    }
    // Client and sync are held by shared pointers, and the binding is copied, so the operation
    // keeps the ones it began with across its waits.
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
    const SharedAccountScope account = SharedAccountScope::capture(account_);
    const SharedWorkspaceProjectBinding bound = *binding;
    const std::optional<AuthSession> session = co_await account_.currentSession(std::string(remoteSessionMessage));
    // Reads the active binding afresh at each call, which is why it is asked again after each
    // wait.
    const auto projectHolds = [&] {
        const auto active = port_.activeSharedProjectBinding();
        return account.holds(account_) && active && active->isSameProject(bound);
    };
    // Leaves without a sentence: `lastError` would now be shown to another project or account. The
    // working flag has not been raised yet.
    if (!projectHolds()) co_return false;
    if (!session) {
        port_.setLastError(std::string(remoteSessionMessage));
        co_return false;
    }

    // Raised after the last early refusal, so those returns have no flag to lower; the ends below
    // go through `finish`.
    port_.setSharedWorkspaceWorking(true);
    std::vector<TaskAttachment> one{*current};
    AttachmentPromotionOutcome outcome = co_await promoteLocalAttachmentsToRemote(
        std::move(one), bound, bound.lastServerSequence, client, session->tokens.accessToken);
    // Once the captured scope no longer holds, answers false and touches neither the log, the flag
    // nor `lastError`. Otherwise passing no sentence clears `lastError` and means success.
    const auto finish = [&](std::optional<std::string> sentence) {
        if (!account.holds(account_)) return false;
        if (sentence) logFailure("local_promotion_failed", *sentence, Sentence::mayRepeatServer);
        port_.setSharedWorkspaceWorking(false);
        port_.setLastError(sentence);
        return !sentence.has_value();
    };
    if (!projectHolds()) co_return finish(outcome.failure);
    // Empty when the append did not land; the outcome's failure then goes straight to the last
    // line. Otherwise the shared events are applied first, and the move is recorded in the local
    // log afterwards.
    if (!outcome.events.empty()) {
        Closure nothingMore;
        auto applied = co_await sync->applySharedEvents(std::move(outcome.events), outcome.latestSequence, bound,
                                                        std::move(nothingMore));
        if (!projectHolds()) co_return finish(outcome.failure);
        if (!applied) {
            // The failure is one of several alternatives: a server error is put into words, a
            // rejection brings its own message, and anything else is told as a missing session.
            const auto* server = std::get_if<SharedEventsApplyFailure::Server>(&applied.error().value);
            const auto* rejected = std::get_if<SharedEventsApplyFailure::Rejected>(&applied.error().value);
            co_return finish(server ? sharedWorkspaceFailureText(server->error)
                                    : rejected ? rejected->message : std::string(remoteSessionMessage));
        }
    }
    for (const auto& promoted : outcome.attachments) {
        if (auto recorded = appendLocalAttachmentPromotion(promoted); !recorded) co_return finish(recorded.error());
    }
    co_return finish(outcome.failure);
}

// --- Removal

Task<bool> AttachmentsStore::removeAttachmentForCurrentContext(AttachmentID attachmentID, WorkItemID itemID) {
    WorkspaceCommand removal{WorkspaceCommand::RemoveAttachment{folder_.nextCommandID(), itemID, attachmentID}};
    if (port_.refuseNonOwnerMutation(itemID)) co_return false;
    const auto list = attachments(itemID);
    const auto listed = std::find_if(list.begin(), list.end(),
                                     [&](const TaskAttachment& attachment) { return attachment.id == attachmentID; });
    // A local file of a shared project, and an attachment the task no longer lists, both take the
    // local path.
    const bool remote = port_.isActiveProjectShared() && listed != list.end() &&
                        listed->storageKind != AttachmentStorageKind::local;
    if (!remote) {
        port_.dispatch(removal);
        // The dispatch answers nothing used here, so its success is read from `lastError` right
        // after it, with no wait between the two.
        co_return !port_.lastError().has_value();
    }
    // A team file goes through the write queue; its copy here goes with the next collection.
    const bool landed = co_await port_.submitSharedCommand(std::move(removal), SharedWriteKind::gesture);
    co_return landed;
}

Task<std::optional<TaskAttachment>> AttachmentsStore::recoverAttachmentFileForCurrentContext(
    TaskAttachment attachment, std::filesystem::path file, const AttachmentContentTypeResolving& types) {
    // Runs before any wait, so the caller's `types` is not used after this call.
    auto replaced = replaceAttachmentFile(attachment, file, types);
    if (!replaced) co_return std::nullopt;
    // When nothing can be sent, the replaced local record is itself the result, and not a failure.
    if (replaced->storageKind != AttachmentStorageKind::local || !canCreateRemoteAttachments() ||
        !attachmentFileExists(*replaced)) {
        co_return replaced;
    }
    (void)co_await promoteLocalAttachmentForCurrentContext(*replaced);
    // Promotion can change the storage kind, so the record is read again. If promotion failed, the
    // new local file still stands and is answered, with the reason left in `lastError`.
    if (auto current = currentRecord(port_.snapshot(), *replaced)) co_return current;
    co_return replaced;
}

}  // namespace dovede

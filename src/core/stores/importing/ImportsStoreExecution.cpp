// The import session's effects carried out: each runs as one task on the main thread and
// reports at most one event. Work that is slow (the analysis, the transfers) runs elsewhere
// and comes back to the main thread; the receipt file is written here, before a request is
// sent.
#include <algorithm>

#include "core/importing/plan/ImportPlanBuilder.hpp"
#include "core/services/importing/EncodedWorkspaceImportRequest.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/importing/ImportsEffectContext.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/stores/importing/WorkspaceImportFailureMapping.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

namespace {

using Event = ImportEvent;
using Effect = ImportEffect;

// The seconds after a receipt was recorded within which the server may still show it.
constexpr double receiptGraceSeconds = 120;

// What an analysis hands back to its effect.
struct AnalysisOutcome {
    ImportDraft draft;
    ImportAnalysis analysis;
    // Filled for a generic preset or an edited generic configuration; the other analyses leave it
    // empty.
    std::optional<GenericCSVConfiguration> configuration;
};
using AnalysisResult = std::expected<AnalysisOutcome, CSVParseFailure>;

AnalysisResult analyseFile(const ImportFilePayload& payload, const ImportFileSelection::Source& source,
                           const ImportCancelTest& shouldCancel) {
    using S = ImportFileSelection::Source;
    const auto* single = std::get_if<ImportFilePayload::Single>(&payload.value);
    const auto* batch = std::get_if<ImportFilePayload::Batch>(&payload.value);
    // Takes the builder's result by value so that the draft and the analysis can be moved out of
    // it, and turns a failure into this function's own result type.
    const auto plain = [](auto result) -> AnalysisResult {
        if (!result) return std::unexpected(result.error());
        return AnalysisOutcome{std::move(result->draft), std::move(result->analysis), std::nullopt};
    };
    if (const auto* s = std::get_if<S::TodoistBatch>(&source.value)) {
        if (!batch) return std::unexpected(CSVParseFailure::emptyFile());
        // The views read the payload's buffers, which the caller keeps alive.
        NonEmptyArray<std::string_view> data{batch->files.first.view(), {}};
        // With three files, the first view is already in `first` and this loop adds the other two
        // to `rest`, so the order of the files is kept.
        for (const auto& file : batch->files.rest) data.rest.push_back(file.view());
        return plain(ImportPlanBuilder::todoistBatch(data, s->projectNames, s->authority, shouldCancel));
    }
    if (!single) return std::unexpected(CSVParseFailure::emptyFile());
    const auto data = single->bytes.view();
    if (const auto* s = std::get_if<S::Todoist>(&source.value))
        return plain(ImportPlanBuilder::todoist(data, s->projectName, s->authority, shouldCancel));
    if (const auto* s = std::get_if<S::Generic>(&source.value))
        return plain(ImportPlanBuilder::generic(data, s->mapping, s->authority, shouldCancel));
    if (const auto* s = std::get_if<S::Jira>(&source.value))
        return plain(ImportPlanBuilder::jira(data, s->fallbackProjectName, s->authority, shouldCancel));
    // The other four kinds have returned by now. `std::get` throws on any other alternative, so a
    // new kind of source needs its own branch above this line.
    const auto& preset = std::get<S::GenericPreset>(source.value);
    auto configured =
        ImportPlanBuilder::genericConfiguration(data, preset.preset, preset.fallbackProjectName, preset.authority, shouldCancel);
    if (!configured) return std::unexpected(configured.error());
    // The configuration goes back with the draft, because it was worked out here from the file's
    // data and the caller does not have it yet.
    return AnalysisOutcome{std::move(configured->draft), std::move(configured->analysis),
                           std::move(configured->configuration)};
}

// Runs on the background executor, so it works only from the effect it is given and touches no
// store state. It expects one of the three analysis effects, which `perform` ensures by sending
// only those to `analyse`.
AnalysisResult analyseEffect(const ImportEffect& effect, const ImportCancelTest& shouldCancel) {
    if (const auto* e = effect.as<Effect::AnalyseFile>()) return analyseFile(e->payload, e->source, shouldCancel);
    if (const auto* e = effect.as<Effect::AnalyseDraft>()) {
        auto analysis = ImportPlanBuilder::analyse(e->draft, shouldCancel);
        if (!analysis) return std::unexpected(analysis.error());
        // The effect is const, so its draft is copied into the outcome; only the new analysis is
        // moved.
        return AnalysisOutcome{e->draft, std::move(*analysis), std::nullopt};
    }
    // Nothing tests this last cast: an effect of any other kind would dereference a null pointer
    // here.
    const auto& e = *effect.as<Effect::AnalyseGenericConfiguration>();
    // The draft is built from the configuration first and then analysed. Both steps get the cancel
    // test, and a failure of either one ends the work with that step's error.
    auto draft = e.configuration.makeDraft(shouldCancel);
    if (!draft) return std::unexpected(draft.error());
    auto analysis = ImportPlanBuilder::analyse(*draft, shouldCancel);
    if (!analysis) return std::unexpected(analysis.error());
    return AnalysisOutcome{std::move(*draft), std::move(*analysis), e.configuration};
}

// Shared by `submit` and `lookup`, so an import confirmed by its own answer and one found later
// through its receipt give the session the same four values.
ImportedWorkspaceResult importedResult(const WorkspaceImportResultV1& receipt) {
    return ImportedWorkspaceResult{receipt.clientImportID, receipt.workspaceID, receipt.projectID,
                                   receipt.importedTaskCount};
}

}  // namespace

// True while the effect is not cancelled and the signed-in account is still the one its scope was
// made for. Both can change while a coroutine is suspended, so the methods here ask again after a
// wait, before they send a request or switch project.
bool ImportsStore::stillFor(const EffectContext& context) const {
    return !context.cancelled->load() && context.scope.holds(account_);
}

void ImportsStore::report(const EffectContext& context, ImportEvent event) {
    // An effect of another account, or one cancelled, reports nothing.
    if (!stillFor(context)) return;
    sendWorkspaceImportEvent(event);
}

// The effect is taken by value and lives in this coroutine's frame, so the pointers from `as` stay
// valid until the awaited method ends. The shared context is likewise kept alive across each
// suspension. Removing and loading a receipt do not suspend, so they are plain calls that borrow
// the context. An effect that matches no branch finishes without an event.
Task<void> ImportsStore::perform(ImportEffect effect, std::shared_ptr<EffectContext> context) {
    if (const auto* e = effect.as<Effect::ReadFile>()) {
        co_await readFile(e->request, context);
    } else if (effect.as<Effect::AnalyseFile>() || effect.as<Effect::AnalyseDraft>() ||
               effect.as<Effect::AnalyseGenericConfiguration>()) {
        co_await analyse(effect, context);
    } else if (const auto* e = effect.as<Effect::ObtainAuthentication>()) {
        co_await obtainAuthentication(*e, context);
    } else if (const auto* e = effect.as<Effect::PersistPendingReceipt>()) {
        co_await persistReceipt(e->submission, context);
    } else if (const auto* e = effect.as<Effect::SubmitImport>()) {
        co_await submit(*e, context);
    } else if (const auto* e = effect.as<Effect::LookupReceipt>()) {
        co_await lookup(e->pending, false, context);
    } else if (const auto* e = effect.as<Effect::LookupExistingReceipt>()) {
        co_await lookup(e->pending, true, context);
    } else if (const auto* e = effect.as<Effect::RemovePendingReceipt>()) {
        removeReceipt(e->clientImportID, *context);
    } else if (const auto* e = effect.as<Effect::RefreshWorkspacesAndActivate>()) {
        co_await refresh(e->result, context);
    } else if (effect.as<Effect::RefreshWorkspaces>()) {
        co_await refresh(std::nullopt, context);
    } else if (const auto* e = effect.as<Effect::Sleep>()) {
        co_await backoff(*e, context);
    } else if (effect.as<Effect::LoadPendingReceipt>()) {
        loadReceipt(*context);
    }
}

Task<void> ImportsStore::readFile(ImportAnalysisRequest request, std::shared_ptr<EffectContext> context) {
    const auto generation = request.generation;
    // A local owner keeps the reader alive through the wait, even if `reader_` is replaced
    // meanwhile.
    const std::shared_ptr<WorkspaceImportFileReading> reader = reader_;
    if (!reader) {
        report(*context, Event{Event::FileReadFailed{generation, ImportFileReadFailure::unavailable()}});
        co_return;
    }
    auto read = co_await reader->readFile(request.selection);
    if (read && context->cancelled->load()) read = std::unexpected(ImportFileReadFailure::cancelled());
    if (read) {
        // The generation of the request goes back with the payload, so the session can tell which
        // request this answer belongs to.
        report(*context, Event{Event::FileRead{generation, std::move(*read)}});
    } else {
        report(*context, Event{Event::FileReadFailed{generation, read.error()}});
    }
}

Task<void> ImportsStore::analyse(ImportEffect effect, std::shared_ptr<EffectContext> context) {
    // Dereferenced without a test, so each effect sent here must carry a generation.
    const auto generation = *effect.generation();
    // The builders poll the effect's own cancellation, so a superseded analysis of a large
    // file stops at its next poll instead of running to its end.
    auto work = [effect, cancelled = context->cancelled, stopped = stoppedAnalyses_] {
        const ImportCancelTest shouldCancel = [cancelled] { return cancelled->load(); };
        AnalysisResult result = analyseEffect(effect, shouldCancel);
        // Counts the analyses that ended because a poll saw the cancellation, not those that ran
        // to their end or failed on the file. It runs off the main thread, hence the atomic add
        // through a captured handle instead of a member access through `this`.
        if (!result && result.error().isCancelled()) stopped->fetch_add(1);
        return result;
    };
    // The work runs on the background executor and the coroutine resumes on the main queue, so the
    // lines below may use the store again.
    AnalysisResult result = co_await runInBackground(port_.backgroundExecutor(), port_.mainQueue(), work);
    // A cancel can arrive after the builder's last poll, when the analysis still completes; its
    // result is dropped here.
    if (context->cancelled->load()) co_return;
    if (result) {
        report(*context, Event{Event::AnalysisCompleted{generation, std::move(result->draft), std::move(result->analysis),
                                                        std::move(result->configuration)}});
    } else {
        report(*context, Event{Event::AnalysisFailed{generation, result.error()}});
    }
}

Task<void> ImportsStore::obtainAuthentication(ImportEffect::ObtainAuthentication effect,
                                              std::shared_ptr<EffectContext> context) {
    // Only the presence of a session matters here. The token does not travel in the event;
    // `submit` asks for the session again when it needs one.
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (session) {
        report(*context, Event{Event::AuthenticationSucceeded{effect.destinationIndex, effect.attemptID}});
    } else {
        report(*context, Event{Event::AuthenticationFailed{effect.destinationIndex, effect.attemptID}});
    }
}

Task<void> ImportsStore::persistReceipt(WorkspaceImportSubmission submission, std::shared_ptr<EffectContext> context) {
    const auto index = submission.destinationIndex;
    const auto attemptID = submission.attemptID;
    // Without a receipt store the step counts as failed, so the session is not told that a receipt
    // exists when none was written.
    if (!context->receipts) {
        report(*context, Event{Event::PendingReceiptPersistenceFailed{index, attemptID}});
        co_return;
    }
    // Nothing is written into a folder the effect was not started for.
    if (!stillFor(*context)) co_return;
    // The receipt is recorded as already submitting, because it is written ahead of the request.
    // If the program ends in between, the file still names the import that may have reached the
    // server.
    const auto receipt = PendingWorkspaceImportV1::made(index, attemptID, submission.request,
                                                        PendingWorkspaceImportRequestStatus::submitting, port_.now());
    if (context->receipts->save(receipt)) {
        // The saved receipt goes back in the event, so the session holds the same record as the
        // file, including the time taken from the port just above.
        report(*context, Event{Event::PendingReceiptPersisted{index, attemptID, receipt}});
    } else {
        report(*context, Event{Event::PendingReceiptPersistenceFailed{index, attemptID}});
    }
}

Task<void> ImportsStore::submit(ImportEffect::SubmitImport effect, std::shared_ptr<EffectContext> context) {
    const auto index = effect.destinationIndex;
    const auto attemptID = effect.attemptID;
    const auto unauthenticated = ImportFailure::of(ImportFailure::Kind::unauthenticated);
    // Holds the client for the whole coroutine, which suspends twice before it is done. A missing
    // client and a missing session are both reported as unauthenticated.
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = context->client;
    if (!client) {
        report(*context, Event{Event::SubmissionFailed{index, attemptID, unauthenticated}});
        co_return;
    }
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) {
        report(*context, Event{Event::SubmissionFailed{index, attemptID, unauthenticated}});
        co_return;
    }
    // A session found after the account changed, or after a cancel, sends nothing.
    if (!stillFor(*context)) co_return;
    const auto& request = effect.request;
    // The client import ID and the digest sent here are the values the answer is compared with
    // below.
    EncodedWorkspaceImportRequest encoded{request.clientImportID(), request.normalizedContentDigest(),
                                          request.encodedBody()};
    // The session is const, so the token is copied, and the copy is then moved into the call.
    std::string token = session->tokens.accessToken;
    const auto answer = co_await client->createWorkspaceImport(std::move(encoded), std::move(token));
    if (!answer) {
        // The mapping keeps apart a request that was definitely not sent and one that may have
        // been, which matters for whether the import could already exist on the server.
        report(*context, Event{Event::SubmissionFailed{index, attemptID, importFailure(answer.error())}});
        co_return;
    }
    // The answer must repeat both the ID and the digest of this request. An answer with the right
    // ID but another digest is reported as an unexpected server reply, not as a success.
    if (answer->clientImportID != request.clientImportID() ||
        answer->normalizedContentDigest != request.normalizedContentDigest()) {
        report(*context,
               Event{Event::SubmissionFailed{index, attemptID, ImportFailure::of(ImportFailure::Kind::unexpectedServer)}});
        co_return;
    }
    report(*context, Event{Event::SubmissionSucceeded{index, attemptID, importedResult(*answer)}});
}

// Asks the server for the result of an import by the client import ID in its receipt. It sends no
// import content, so it cannot create a second import. The outcome goes out as one event carrying
// the receipt's destination index and attempt ID.
Task<void> ImportsStore::lookup(PendingWorkspaceImport pending, bool allowsDigestMismatch,
                                std::shared_ptr<EffectContext> context) {
    const auto& receipt = pending.receipt;
    const auto index = receipt.destinationIndex;
    const auto attemptID = receipt.attemptID;
    // Tested before the save below, so that a stale effect does not rewrite a receipt.
    if (!stillFor(*context)) co_return;
    // The file says the result is being checked; a failure to say so changes nothing.
    if (context->receipts) (void)context->receipts->save(receipt.checkingResult());
    const auto unauthenticated = ImportFailure::of(ImportFailure::Kind::unauthenticated);
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = context->client;
    if (!client) {
        report(*context, Event{Event::ReceiptLookupFailed{index, attemptID, unauthenticated}});
        co_return;
    }
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) {
        report(*context, Event{Event::ReceiptLookupFailed{index, attemptID, unauthenticated}});
        co_return;
    }
    // The wait for the session may have outlasted the account or the effect, so this is tested
    // again before the token is used.
    if (!stillFor(*context)) co_return;
    std::string token = session->tokens.accessToken;
    const auto answer = co_await client->getWorkspaceImport(receipt.clientImportID, std::move(token));
    if (!answer) {
        const auto& error = answer.error();
        // The error holds either a kind or a rate limit. For a rate limit this pointer is null,
        // and the error takes the general mapping below.
        const auto* kind = std::get_if<WorkspaceImportAPIError::Kind>(&error.value);
        if (kind && *kind == WorkspaceImportAPIError::Kind::receiptNotFound) {
            // A clock set back since the receipt was recorded would give a negative age, which is
            // raised to 0. A receipt 45 seconds old reports false, as the import may still show
            // up; one 150 seconds old reports true, and so does one of exactly 120.
            const double elapsed = std::max(0.0, port_.now().secondsSince(receipt.recordedAt));
            report(*context, Event{Event::ReceiptMissing{index, attemptID, elapsed >= receiptGraceSeconds}});
        } else {
            report(*context, Event{Event::ReceiptLookupFailed{index, attemptID, importFailure(error)}});
        }
        co_return;
    }
    // A result for another import must not settle this one, whatever its digest says.
    if (answer->clientImportID != receipt.clientImportID) {
        report(*context,
               Event{Event::ReceiptLookupFailed{index, attemptID, ImportFailure::of(ImportFailure::Kind::unexpectedServer)}});
        co_return;
    }
    const auto result = importedResult(*answer);
    if (!allowsDigestMismatch && answer->normalizedContentDigest == receipt.normalizedContentDigest) {
        report(*context, Event{Event::ReceiptImported{index, attemptID, result}});
    } else {
        report(*context, Event{Event::ExistingReceiptImported{index, attemptID, result}});
    }
}

void ImportsStore::removeReceipt(const UUID& clientImportID, const EffectContext& context) {
    if (!context.receipts || !stillFor(context)) return;
    // A failed removal sends no event; it is shown through the port's last error instead.
    if (const auto removed = context.receipts->remove(clientImportID); !removed)
        port_.setLastError(PendingWorkspaceImportStoreError::removeFailed().errorDescription());
}

void ImportsStore::loadReceipt(const EffectContext& context) {
    if (!context.receipts) {
        // Having no store is not an error: the session is told that loading is done and that
        // nothing is pending.
        report(context, Event{Event::PendingReceiptLoaded{std::nullopt}});
        return;
    }
    const auto loaded = context.receipts->load();
    if (loaded) {
        report(context, Event{Event::PendingReceiptLoaded{*loaded}});
        return;
    }
    // A receipt of an unsupported contract version is kept apart from a damaged one; every other
    // load error counts as corrupt.
    const bool newer =
        std::holds_alternative<PendingWorkspaceImportStoreError::UnsupportedContractVersion>(loaded.error().value);
    report(context, Event{Event::PendingReceiptLoadFailed{newer ? PendingWorkspaceImportLoadFailure::unsupportedVersion
                                                                : PendingWorkspaceImportLoadFailure::corrupt}});
}

// Refreshes the shared workspaces and, if a result was given, switches to its project. It reports
// no event on any path.
Task<void> ImportsStore::refresh(std::optional<ImportedWorkspaceResult> activate, std::shared_ptr<EffectContext> context) {
    if (!stillFor(*context)) co_return;
    // Without a sync client the refresh is skipped, and the search below uses the bindings as they
    // stand.
    if (SharedWorkspaceSyncing* sync = account_.sharedSyncClient()) co_await sync->refreshSharedWorkspaceState();
    // The account may have changed during the refresh, and then the project on screen must stay as
    // it is.
    if (!activate || !stillFor(*context)) co_return;
    for (const auto& binding : port_.sharedProjectBindings()) {
        // Both the workspace and the server's project ID must match. If no binding does, the
        // current project stays selected.
        if (binding.workspaceID == activate->workspaceID && binding.serverProjectID == activate->projectID) {
            // The local ID is copied out and the loop left right after the switch, so nothing
            // depends on the bindings staying unchanged during that call.
            const ProjectID projectID = binding.localProjectID;
            projects_.switchProject(projectID);
            co_return;
        }
    }
}

Task<void> ImportsStore::backoff(ImportEffect::Sleep effect, std::shared_ptr<EffectContext> context) {
    // A negative delay is raised to 0, so -3 waits no longer than 0. The wait itself is not cut
    // short here on a cancel; `report` drops the event afterwards.
    co_await sleep(port_.scheduler(), port_.mainQueue(), static_cast<double>(std::max<std::int64_t>(0, effect.seconds)));
    report(*context, Event{Event::BackoffElapsed{effect.destinationIndex, effect.attemptID}});
}

}  // namespace dovede

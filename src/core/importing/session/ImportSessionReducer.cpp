/*
 * Computes the session's next state and the effects to carry out from the current state and one
 * event. `reduce` picks a function by the state's active alternative; that function tests for the
 * events it accepts and otherwise returns the state as it was. Work such as reading, analysing or
 * looking up a receipt leaves as an effect, and its answer comes back as a later event, matched by
 * generation before the preview and by destination index and attempt ID during recovery. The usual
 * path is Selecting, Analysing, Mapping, Preview, then a run begun by `startNext`, while a pending
 * receipt goes through Recovering.
 */
#include "core/importing/session/ImportSessionReducer.hpp"

#include <algorithm>
#include <utility>

#include "core/importing/ImportReconciliationBackoff.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::ImportSessionReducer {

namespace {

using State = ImportSessionState;
using Event = ImportEvent;
using Effect = ImportEffect;

Result sessionUnchanged(const State& state) { return {state, {}}; }

// The request goes into the state as well as the effect, because later steps need its generation
// to match answers, its source for the analysis and its recovery receipt.
Result analysingWith(const ImportAnalysisRequest& request) {
    return {State{State::Analysing{request}}, {Effect{Effect::ReadFile{request}}}};
}

// No effect is returned, so nothing retries by itself; the session waits for an event that
// `reduceRecoveryRequired` accepts.
Result recoveryRequired(ImportRecoveryRequirement requirement) {
    return {State{State::RecoveryRequired{std::move(requirement)}}, {}};
}

// The lookup goes out at once; waiting starts only after an answer that settles nothing.
Result lookingUp(const PendingWorkspaceImport& pending) {
    return {State{State::Recovering{pending}}, {Effect{Effect::LookupReceipt{pending}}}};
}

// A run of the one destination of a pending import whose request was rebuilt.
Result recoveryRun(const BoundedWorkspaceImportRequest& request, std::int64_t index,
                   std::optional<std::string> name, const ImportAttemptID& attemptID) {
    // The attempt ID comes from the caller and equals the receipt's, so the new submission still
    // belongs to the attempt the receipt records.
    ImportRun run;
    run.destinations.push_back(ImportDestinationRun::make(
        index, std::move(name), ImportDestinationState{ImportDestinationState::Pending{request, attemptID}}));
    return startNext(std::move(run));
}

// Both parts must agree: the index alone would let through an answer for another attempt at the
// same destination.
bool matchesReceipt(const PendingWorkspaceImport& pending, std::int64_t destinationIndex,
                    const ImportAttemptID& attemptID) {
    return pending.receipt.destinationIndex == destinationIndex && pending.receipt.attemptID == attemptID;
}

Result reduceSelecting(const State& state, const Event& event) {
    if (const auto* e = event.as<Event::Selected>()) return analysingWith(e->request);
    // The session stays in Selecting while the receipt loads, since the two branches below handle
    // the answer there.
    if (event.as<Event::RestorePendingReceipt>()) return {State{State::Selecting{}}, {Effect{Effect::LoadPendingReceipt{}}}};
    if (const auto* e = event.as<Event::PendingReceiptLoaded>()) {
        if (!e->receipt) return {State{State::Selecting{}}, {}};
        // The loaded receipt comes without a request, so recovery can look it up but not resubmit;
        // if the import proves missing, the user has to choose the source again.
        return lookingUp(PendingWorkspaceImport(*e->receipt, std::nullopt, 0));
    }
    if (const auto* e = event.as<Event::PendingReceiptLoadFailed>()) {
        return recoveryRequired(e->failure == PendingWorkspaceImportLoadFailure::unsupportedVersion
                                    ? ImportRecoveryRequirement::unsupportedReceiptVersion()
                                    : ImportRecoveryRequirement::corruptReceipt());
    }
    if (const auto* e = event.as<Event::Recover>()) return lookingUp(e->pending);
    return sessionUnchanged(state);
}

// Reading and analysing are two steps under one generation, and the state stays Analysing through
// both.
Result reduceAnalysing(const State& state, const State::Analysing& analysing, const Event& event) {
    const auto& request = analysing.request;
    const auto current = request.generation;
    if (const auto* e = event.as<Event::Selected>()) {
        // Only a newer selection replaces the running one: with generation 3 current, 2 and 3 are
        // ignored, while 4 cancels 3 and starts its own read.
        if (e->request.generation <= current) return sessionUnchanged(state);
        return {State{State::Analysing{e->request}},
                {Effect{Effect::CancelAnalysis{current}}, Effect{Effect::ReadFile{e->request}}}};
    }
    if (const auto* e = event.as<Event::FileRead>()) {
        if (e->generation != current) return sessionUnchanged(state);
        // The payload is passed on in the effect and not kept in the state.
        return {state, {Effect{Effect::AnalyseFile{e->generation, e->payload, request.selection.source}}}};
    }
    if (const auto* e = event.as<Event::FileReadFailed>()) {
        if (e->generation != current) return sessionUnchanged(state);
        // The request is kept with the failure so that its recovery receipt is still at hand if
        // the user cancels.
        return {State{State::PreparationFailed{request, ImportPreparationFailure::fileRead(e->failure)}}, {}};
    }
    if (const auto* e = event.as<Event::AnalysisCompleted>()) {
        if (e->generation != current) return sessionUnchanged(state);
        // Mapping takes over the same generation, so the first edit must carry a higher one. The
        // `false` says no analysis is running, and the recovery receipt moves along for a later
        // Recover or Cancel.
        return {State{State::Mapping{ImportMappingState{current, e->draft, e->analysis, e->genericConfiguration,
                                                        false, request.recoveryReceipt}}},
                {}};
    }
    if (const auto* e = event.as<Event::AnalysisFailed>()) {
        if (e->generation != current) return sessionUnchanged(state);
        return {State{State::PreparationFailed{request, ImportPreparationFailure::csv(e->failure)}}, {}};
    }
    if (event.as<Event::Cancel>()) return {State{State::Selecting{}}, {Effect{Effect::CancelAnalysis{current}}}};
    return sessionUnchanged(state);
}

Result reducePreparationFailed(const State& state, const State::PreparationFailed& failed, const Event& event) {
    if (const auto* e = event.as<Event::Selected>()) return analysingWith(e->request);
    if (event.as<Event::Cancel>()) {
        // Cancelling a reselection must not lose the pending import, so the session asks for the
        // source again instead of starting afresh.
        if (failed.request.recoveryReceipt)
            return recoveryRequired(ImportRecoveryRequirement::reselectSource(*failed.request.recoveryReceipt));
        return {State{State::Selecting{}}, {}};
    }
    return sessionUnchanged(state);
}

// Each accepted edit raises the generation and sets `isAnalysing`; the analysis with that same
// generation clears it again.
Result reduceMapping(const State& state, const ImportMappingState& mapping, const Event& event) {
    const auto current = mapping.generation;
    if (const auto* e = event.as<Event::Selected>()) return analysingWith(e->request);
    if (const auto* e = event.as<Event::AnalysisCompleted>()) {
        if (e->generation != current) return sessionUnchanged(state);
        auto next = mapping;
        next.draft = e->draft;
        next.analysis = e->analysis;
        // An analysis without a generic configuration leaves the earlier one in place instead of
        // clearing it.
        if (e->genericConfiguration) next.genericConfiguration = e->genericConfiguration;
        next.isAnalysing = false;
        return {State{State::Mapping{std::move(next)}}, {}};
    }
    if (const auto* e = event.as<Event::MappingChanged>()) {
        // An equal generation is refused too: at 5, an edit stamped 5 is dropped and one stamped 6
        // is taken.
        if (e->generation <= current) return sessionUnchanged(state);
        auto next = mapping;
        next.generation = e->generation;
        next.draft = e->draft;
        // The previous analysis stays in the state until the new one arrives; this flag keeps a
        // preview from being built on it.
        next.isAnalysing = true;
        return {State{State::Mapping{std::move(next)}},
                {Effect{Effect::CancelAnalysis{current}}, Effect{Effect::AnalyseDraft{e->generation, e->draft}}}};
    }
    if (const auto* e = event.as<Event::GenericMappingChanged>()) {
        if (e->generation <= current) return sessionUnchanged(state);
        // The draft is left as it was here and is replaced when the analysis of the new
        // configuration completes.
        auto next = mapping;
        next.generation = e->generation;
        next.genericConfiguration = e->configuration;
        next.isAnalysing = true;
        return {State{State::Mapping{std::move(next)}},
                {Effect{Effect::CancelAnalysis{current}},
                 Effect{Effect::AnalyseGenericConfiguration{e->generation, e->configuration}}}};
    }
    if (const auto* e = event.as<Event::PreviewRequested>()) {
        const auto* plan = mapping.analysis->validation.value();
        // A preview needs the current generation, no analysis under way and a validated plan, so
        // the user never previews a mapping that is still being checked.
        if (e->generation != current || mapping.isAnalysing || plan == nullptr) return sessionUnchanged(state);
        return {State{State::Preview{*plan}}, {}};
    }
    if (const auto* e = event.as<Event::Recover>()) {
        const auto& receipt = mapping.recoveryReceipt;
        // The pending import must be the one this mapping was opened for, and it must carry a
        // request, since the run below submits that request.
        if (!receipt || *receipt != e->pending.receipt || !e->pending.request) return sessionUnchanged(state);
        return recoveryRun(*e->pending.request, receipt->destinationIndex, receipt->destinationName, receipt->attemptID);
    }
    if (event.as<Event::Cancel>()) {
        // The cancel effect is sent whether or not an analysis is running.
        std::vector<Effect> effects{Effect{Effect::CancelAnalysis{current}}};
        if (mapping.recoveryReceipt)
            return {State{State::RecoveryRequired{ImportRecoveryRequirement::reselectSource(*mapping.recoveryReceipt)}},
                    std::move(effects)};
        return {State{State::Selecting{}}, std::move(effects)};
    }
    return sessionUnchanged(state);
}

// The run is accepted only when its destinations carry exactly the plan's intents, in order.
bool carriesIntentsOf(const ImportRun& run, const ValidatedImportPlan& plan) {
    const auto intents = plan.intents();
    // Comparing sizes first also keeps `intents[i]` within range in the loop.
    if (run.destinations.size() != intents.size()) return false;
    for (std::size_t i = 0; i < run.destinations.size(); ++i) {
        const auto* intent = run.destinations[i].state.intent();
        // A destination without an intent counts as a mismatch. For a plan of A then B, a run of B
        // then A is refused, as is one of A alone.
        if (intent == nullptr || !(*intent == intents[i])) return false;
    }
    return true;
}

Result reducePreview(const State& state, const State::Preview& preview, const Event& event) {
    if (const auto* e = event.as<Event::Selected>()) return analysingWith(e->request);
    if (const auto* e = event.as<Event::CommitPrepared>()) {
        // The run is built outside the reducer, so it is checked against the previewed plan before
        // anything is started.
        if (!carriesIntentsOf(e->run, preview.plan)) return sessionUnchanged(state);
        return startNext(e->run);
    }
    if (event.as<Event::Cancel>()) return {State{State::Selecting{}}, {}};
    return sessionUnchanged(state);
}

// A lookup that settles nothing leads to a sleep, `BackoffElapsed` and another lookup, until the
// import is found, the grace expires or sign-in is needed.
Result reduceRecovering(const State& state, const PendingWorkspaceImport& pending, const Event& event) {
    const auto& receipt = pending.receipt;
    if (const auto* e = event.as<Event::ReceiptImported>()) {
        if (!matchesReceipt(pending, e->destinationIndex, e->attemptID)) return sessionUnchanged(state);
        const auto count = e->result.importedTaskCount;
        // Recovery covers a single destination: with 12 imported tasks the summary reads 1
        // project, 12 tasks and 0 cancelled.
        ImportRunSummary summary{1, count, 0,
                                 {ImportDestinationSummary{e->destinationIndex, receipt.destinationName,
                                                           ImportDestinationSummaryOutcome::imported(count)}}};
        return {State{State::Finished{std::move(summary)}},
                {Effect{Effect::RemovePendingReceipt{e->result.clientImportID}},
                 Effect{Effect::RefreshWorkspacesAndActivate{e->result}}}};
    }
    if (const auto* e = event.as<Event::ExistingReceiptImported>()) {
        if (!matchesReceipt(pending, e->destinationIndex, e->attemptID)) return sessionUnchanged(state);
        // Content that was already imported ends in a requirement showing the existing result, not
        // in a finished run, and no workspace is activated.
        return {State{State::RecoveryRequired{ImportRecoveryRequirement::existingImport(e->result)}},
                {Effect{Effect::RemovePendingReceipt{e->result.clientImportID}}, Effect{Effect::RefreshWorkspaces{}}}};
    }
    if (const auto* e = event.as<Event::BackoffElapsed>()) {
        if (!matchesReceipt(pending, e->destinationIndex, e->attemptID)) return sessionUnchanged(state);
        // The state is kept as it is, so the reconciliation attempt reached so far carries over to
        // the next answer.
        return {state, {Effect{Effect::LookupReceipt{pending}}}};
    }
    if (const auto* e = event.as<Event::ReceiptMissing>()) {
        if (!matchesReceipt(pending, e->destinationIndex, e->attemptID)) return sessionUnchanged(state);
        if (!e->graceExpired) {
            // The attempt is advanced first, so the delay is the one for the coming attempt, and
            // the state stores that same value.
            auto next = pending.nextReconciliationAttempt();
            const auto seconds = ImportReconciliationBackoff::seconds(next.reconciliationAttempt);
            return {State{State::Recovering{std::move(next)}},
                    {Effect{Effect::Sleep{seconds, e->destinationIndex, e->attemptID}}}};
        }
        // After the grace period the import is submitted again, which is possible only if the
        // request is still held.
        if (!pending.request) return recoveryRequired(ImportRecoveryRequirement::reselectSource(receipt));
        return recoveryRun(*pending.request, e->destinationIndex, std::nullopt, e->attemptID);
    }
    if (const auto* e = event.as<Event::ReceiptLookupFailed>()) {
        if (!matchesReceipt(pending, e->destinationIndex, e->attemptID)) return sessionUnchanged(state);
        // Waiting cannot cure a missing sign-in, so this failure leaves the retry loop; the others
        // are tried again after a delay.
        if (e->failure.is(ImportFailure::Kind::unauthenticated))
            return recoveryRequired(ImportRecoveryRequirement::signIn(receipt));
        auto next = pending.nextReconciliationAttempt();
        const auto* limited = std::get_if<ImportFailure::RateLimited>(&e->failure.value);
        // A rate limit's own delay takes precedence over the backoff, with negatives raised to
        // zero: 30 stays 30 and -5 becomes 0.
        const auto seconds = limited ? std::max<std::int64_t>(0, limited->retryAfterSeconds)
                                     : ImportReconciliationBackoff::seconds(next.reconciliationAttempt);
        return {State{State::Recovering{std::move(next)}},
                {Effect{Effect::Sleep{seconds, e->destinationIndex, e->attemptID}}}};
    }
    return sessionUnchanged(state);
}

// Only the sign-in and reselect requirements have a way out; the others ignore every event.
Result reduceRecoveryRequired(const State& state, const ImportRecoveryRequirement& requirement, const Event& event) {
    if (const auto* signIn = std::get_if<ImportRecoveryRequirement::SignIn>(&requirement.value)) {
        const auto* e = event.as<Event::Recover>();
        // The outcome is still unknown after signing in, so the receipt is looked up before
        // anything is submitted again.
        if (e && e->pending.receipt == signIn->receipt) return lookingUp(e->pending);
        return sessionUnchanged(state);
    }
    if (const auto* reselect = std::get_if<ImportRecoveryRequirement::ReselectSource>(&requirement.value)) {
        const auto& receipt = reselect->receipt;
        if (const auto* e = event.as<Event::Selected>()) {
            // The selection must name this receipt; one without a recovery receipt also differs
            // and is ignored.
            if (e->request.recoveryReceipt != receipt) return sessionUnchanged(state);
            return analysingWith(e->request);
        }
        if (const auto* e = event.as<Event::Recover>()) {
            if (e->pending.receipt != receipt) return sessionUnchanged(state);
            // With no request there is nothing to submit, so the receipt is looked up again; with
            // one, the run starts directly.
            if (!e->pending.request) return lookingUp(e->pending);
            return recoveryRun(*e->pending.request, receipt.destinationIndex, std::nullopt, receipt.attemptID);
        }
    }
    return sessionUnchanged(state);
}

}  // namespace

// There is no catch-all case, so a new state alternative fails to compile until it is handled
// here. Finished accepts no event, so leaving it takes a fresh state from outside.
Result reduce(const ImportSessionState& state, const ImportEvent& event) {
    return std::visit(Overloaded{
                          [&](const State::Selecting&) { return reduceSelecting(state, event); },
                          [&](const State::Analysing& s) { return reduceAnalysing(state, s, event); },
                          [&](const State::PreparationFailed& s) { return reducePreparationFailed(state, s, event); },
                          [&](const State::Mapping& s) { return reduceMapping(state, s.mapping, event); },
                          [&](const State::Preview& s) { return reducePreview(state, s, event); },
                          [&](const State::Committing& s) { return reduceRun(s.run, event); },
                          [&](const State::Recovering& s) { return reduceRecovering(state, s.pending, event); },
                          [&](const State::RecoveryRequired& s) {
                              return reduceRecoveryRequired(state, s.requirement, event);
                          },
                          [&](const State::Finished&) { return sessionUnchanged(state); },
                      },
                      state.value);
}

}  // namespace dovede::ImportSessionReducer

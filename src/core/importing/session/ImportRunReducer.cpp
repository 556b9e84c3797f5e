// The committing stage of `ImportSessionReducer`: one confirmed plan's destinations are
// created one at a time, each authenticated, its receipt written, its request posted, and
// an uncertain outcome reconciled by looking the receipt up.
#include <algorithm>
#include <utility>

#include "core/importing/ImportReconciliationBackoff.hpp"
#include "core/importing/session/ImportSessionReducer.hpp"

namespace dovede::ImportSessionReducer {

namespace {

using Dest = ImportDestinationState;
using Event = ImportEvent;
using Effect = ImportEffect;
using Action = ImportUserAction;

// Stays in the committing stage with this run. Handlers also use it to ignore an event: they pass
// the original run and no effects, so nothing changes.
Result committing(ImportRun run, std::vector<Effect> effects = {}) {
    return {ImportSessionState{ImportSessionState::Committing{std::move(run)}}, std::move(effects)};
}

// Ends the committing stage for a recovery requirement. The run is not carried over, so whatever
// must survive has to be inside the requirement.
Result leaveRunFor(ImportRecoveryRequirement requirement, std::vector<Effect> effects = {}) {
    return {ImportSessionState{ImportSessionState::RecoveryRequired{std::move(requirement)}}, std::move(effects)};
}

// Puts effects in front of those of a later step and keeps that step's state. With a receipt
// removal first and a rest that asks for authentication, the list becomes removal, then
// authentication.
Result prepended(std::vector<Effect> first, Result rest) {
    first.insert(first.end(), std::make_move_iterator(rest.effects.begin()), std::make_move_iterator(rest.effects.end()));
    rest.effects = std::move(first);
    return rest;
}

// The list must not be empty, because the result of fromList is dereferenced unchecked; each
// caller here names at least one action.
NonEmptyArray<Action> actions(std::initializer_list<Action> list) {
    return *NonEmptyArray<Action>::fromList(std::vector<Action>(list));
}

// A persisted receipt agrees with its submission on the ids, digest, fingerprint and name.
bool agrees(const PendingWorkspaceImportV1& receipt, const WorkspaceImportSubmission& submission) {
    // The attempt ID alone is not enough: a receipt that differs in any of these fields belongs to
    // other content or another target, and the caller then refuses to post the request.
    const auto& request = submission.request;
    return receipt.destinationIndex == submission.destinationIndex && receipt.attemptID == submission.attemptID &&
           receipt.clientImportID == request.clientImportID() &&
           receipt.normalizedContentDigest == request.normalizedContentDigest() &&
           receipt.sourceFingerprint == request.intent().source.sourceFingerprint &&
           receipt.destinationName == request.intent().destination.projectName;
}

// Settles one destination as imported and moves the run on. The state is set before startNext
// runs, so the finished destination no longer holds up the next one, and the receipt removal comes
// ahead of the next destination's effects.
Result complete(ImportRun run, std::size_t position, const ImportedWorkspaceResult& result) {
    run.destinations[position].state = Dest{Dest::Imported{result}};
    // Only a run of one destination activates the new workspace; with two or more, each success
    // just refreshes the list.
    const bool single = run.destinations.size() == 1;
    std::vector<Effect> effects{Effect{Effect::RemovePendingReceipt{result.clientImportID}}};
    effects.push_back(single ? Effect{Effect::RefreshWorkspacesAndActivate{result}} : Effect{Effect::RefreshWorkspaces{}});
    return prepended(std::move(effects), startNext(std::move(run)));
}

// Turns a refused or uncertain submission into the destination's next state, chosen by the
// failure's disposition. It does not call startNext, so pending destinations wait until this one
// is answered, looked up or its wait is over.
Result submissionFailed(ImportRun run, std::size_t position, const PendingWorkspaceImport& pending,
                        const ImportFailure& failure) {
    using K = ImportFailureDisposition::Kind;
    // The caller has checked that the request is present. Both references point into the original
    // run, so they outlive the change of state below.
    const auto& request = *pending.request;
    const auto& receipt = pending.receipt;
    auto& destination = run.destinations[position].state;
    const auto disposition = failure.disposition();
    const auto needs = [&](NonEmptyArray<Action> offered) {
        return Dest{Dest::NeedsUserAction{request, receipt.attemptID, receipt, failure, std::move(offered)}};
    };
    // A rate limit waits as a user action that offers only stop; when the sleep ends, reduceRun
    // makes the destination pending again. A limit of 30 sleeps 30 seconds, and a negative one has
    // already become 0.
    if (const auto* wait = std::get_if<ImportFailureDisposition::Wait>(&disposition.value)) {
        destination = needs(actions({Action::stop}));
        return committing(std::move(run),
                          {Effect{Effect::Sleep{wait->seconds, receipt.destinationIndex, receipt.attemptID}}});
    }
    const auto kind = std::get<K>(disposition.value);
    // The server may have acted on the request, so sending it again could import twice. A
    // serverFailure, for instance, goes straight to a look-up with no sleep before it.
    if (kind == K::reconcile) {
        destination = Dest{Dest::Reconciling{pending, failure}};
        return committing(std::move(run), {Effect{Effect::LookupReceipt{pending}}});
    }
    // Decides whether the destinations not yet started are given up too. After quotaExceeded on
    // the first of three, the other two are cancelled; after destinationRejected they stay
    // pending, so skipping the first starts the second.
    bool cancelOthers = true;
    std::vector<Effect> effects;
    switch (kind) {
        case K::retrySameIntent:
            destination = needs(actions({Action::retry, Action::stop}));
            cancelOthers = false;
            break;
        case K::signIn:
            destination = needs(actions({Action::signIn, Action::stop}));
            cancelOthers = false;
            break;
        case K::stopCommits:
        case K::implementationFailure:
            destination = needs(actions({Action::stop}));
            break;
        case K::refreshAuthority:
            destination = needs(actions({Action::updateMapping, Action::stop}));
            effects.push_back(Effect{Effect::RefreshWorkspaces{}});
            break;
        case K::rebuildIntent:
            destination = needs(actions({Action::updateMapping, Action::stop}));
            break;
        case K::showExistingResult:
            destination = needs(actions({Action::showExistingResult, Action::stop}));
            break;
        case K::destinationAction:
            destination = needs(actions({Action::retry, Action::skip, Action::stop}));
            cancelOthers = false;
            break;
        case K::reselectSource:
            destination = needs(actions({Action::reselectSource, Action::stop}));
            break;
        // Handled before the switch; listed so that the switch names every kind.
        case K::reconcile:
            break;
    }
    if (cancelOthers) cancelPending(run);
    return committing(std::move(run), std::move(effects));
}

// Keeps an uncertain destination reconciling when the look-up itself fails, or stops for a
// sign-in. A failed look-up says nothing about the import, so the request is never sent again from
// here.
Result lookupFailed(ImportRun run, std::size_t position, const Dest::Reconciling& reconciling,
                    const Event::ReceiptLookupFailed& event) {
    const auto& pending = reconciling.pending;
    auto& destination = run.destinations[position].state;
    // The failure is stored under a different kind than the one received. That kind is how
    // userAction and cancelRun later know that a request was already posted and has to be looked
    // up, not repeated or dropped.
    if (event.failure.is(ImportFailure::Kind::unauthenticated)) {
        destination = Dest{Dest::NeedsUserAction{*pending.request, pending.attemptID(), pending.receipt,
                                                 ImportFailure::of(ImportFailure::Kind::reconciliationUnauthenticated),
                                                 actions({Action::signIn, Action::stop})}};
        return committing(std::move(run));
    }
    // The raised attempt count is stored in the new state, so the next failure computes its
    // backoff from there. A wait named by the server replaces the backoff for this round: 20 gives
    // 20 seconds, -5 gives 0.
    auto next = pending.nextReconciliationAttempt();
    const auto* limited = std::get_if<ImportFailure::RateLimited>(&event.failure.value);
    const auto seconds = limited ? std::max<std::int64_t>(0, limited->retryAfterSeconds)
                                 : ImportReconciliationBackoff::seconds(next.reconciliationAttempt);
    destination = Dest{Dest::Reconciling{std::move(next), event.failure, reconciling.cancelRequested}};
    return committing(std::move(run), {Effect{Effect::Sleep{seconds, event.destinationIndex, event.attemptID}}});
}

// Handles a look-up that found no receipt: wait and ask again during the grace period, and after
// it cancel, send again or ask for the source file.
Result receiptMissing(ImportRun run, std::size_t position, const Dest::Reconciling& reconciling,
                      const Event::ReceiptMissing& event) {
    const auto& pending = reconciling.pending;
    auto& destination = run.destinations[position].state;
    // Within the grace period a missing receipt proves nothing, since the server may still be
    // working on the request. The cancel flag is carried along so that a stop asked for earlier
    // still counts when the grace period ends.
    if (!event.graceExpired) {
        auto next = pending.nextReconciliationAttempt();
        const auto seconds = ImportReconciliationBackoff::seconds(next.reconciliationAttempt);
        destination = Dest{Dest::Reconciling{std::move(next), ImportFailure::of(ImportFailure::Kind::receiptMissingWithinGrace),
                                             reconciling.cancelRequested}};
        return committing(std::move(run), {Effect{Effect::Sleep{seconds, event.destinationIndex, event.attemptID}}});
    }
    // The server never got it: a cancelled destination stays cancelled rather than being
    // sent again after the user asked to stop.
    if (reconciling.cancelRequested) {
        const auto clientImportID = pending.receipt.clientImportID;
        destination = Dest{Dest::Cancelled{}};
        return prepended({Effect{Effect::RemovePendingReceipt{clientImportID}}}, startNext(std::move(run)));
    }
    // Without the request there is nothing to send again, so the whole run gives way to choosing
    // the source file anew.
    if (!pending.request) return leaveRunFor(ImportRecoveryRequirement::reselectSource(pending.receipt));
    // Goes back to pending under the same attempt ID and passes through authentication and receipt
    // writing again before it is posted.
    destination = Dest{Dest::Pending{*pending.request, event.attemptID}};
    return startNext(std::move(run));
}

// Applies the user's answer to a stopped destination. An unknown index, a destination that is not
// waiting for an answer, or an action that was not offered leaves the run unchanged, so a late or
// repeated click does nothing.
Result userAction(const ImportRun& original, const Event::UserAction& event) {
    const auto found = std::find_if(original.destinations.begin(), original.destinations.end(),
                                    [&](const auto& d) { return d.index == event.destinationIndex; });
    if (found == original.destinations.end()) return committing(original);
    const auto* needs = std::get_if<Dest::NeedsUserAction>(&found->state.value);
    if (needs == nullptr) return committing(original);
    const auto offered = needs->actions.elements();
    if (std::find(offered.begin(), offered.end(), event.action) == offered.end()) return committing(original);

    // Changes go to a copy, while found and needs keep pointing into the original run.
    ImportRun run = original;
    const auto position = static_cast<std::size_t>(found - original.destinations.begin());
    auto& destination = run.destinations[position].state;
    const auto request = needs->request;
    const auto attemptID = needs->attemptID;
    const auto receipt = needs->receipt;
    // True when a request was posted and its outcome is still unknown. Stop and signIn must then
    // keep the receipt, as it is the only way to find out whether the import exists.
    const bool signedOutWithReceipt =
        needs->failure.is(ImportFailure::Kind::reconciliationUnauthenticated) && receipt.has_value();
    // Named by the request's import ID, so it can be issued even when the stop came before a
    // receipt was written and needs->receipt is empty.
    const Effect removeReceipt{Effect::RemovePendingReceipt{request.clientImportID()}};

    switch (event.action) {
        // Keeps the attempt ID, so later events for this destination still match it. If another
        // destination is in flight, startNext leaves this one pending.
        case Action::retry:
            destination = Dest{Dest::Pending{request, attemptID}};
            return startNext(std::move(run));
        // Gives up this destination alone; startNext then takes up the next pending one.
        case Action::skip:
            destination = Dest{Dest::Cancelled{}};
            return prepended({removeReceipt}, startNext(std::move(run)));
        case Action::stop:
            // Cancelling here would discard the receipt of an import that may exist, so the run
            // ends in a recovery requirement that holds it.
            if (signedOutWithReceipt) return leaveRunFor(ImportRecoveryRequirement::signIn(*receipt));
            destination = Dest{Dest::Cancelled{}};
            cancelPending(run);
            return prepended({removeReceipt}, finishIfTerminal(std::move(run)));
        case Action::signIn:
            // The posted request is looked up first. In the other case nothing is waiting for an
            // outcome, and the destination starts over from authentication.
            if (signedOutWithReceipt) {
                PendingWorkspaceImport pending(*receipt, request, 0);
                destination = Dest{Dest::Reconciling{pending, ImportFailure::of(ImportFailure::Kind::unauthenticated)}};
                return committing(std::move(run), {Effect{Effect::LookupReceipt{std::move(pending)}}});
            }
            destination = Dest{Dest::Pending{request, attemptID}};
            return startNext(std::move(run));
        case Action::updateMapping:
            destination = Dest{Dest::Cancelled{}};
            cancelPending(run);
            return prepended({removeReceipt}, finishIfTerminal(std::move(run)));
        // Returns to reconciling so that the answer to the look-up finds a state that accepts it;
        // an existing import then ends the run. Without a receipt there is nothing to look up and
        // the action is ignored.
        case Action::showExistingResult: {
            if (!receipt) return committing(original);
            PendingWorkspaceImport pending(*receipt, request, 0);
            destination = Dest{Dest::Reconciling{pending, ImportFailure::of(ImportFailure::Kind::digestConflict)}};
            cancelPending(run);
            return committing(std::move(run), {Effect{Effect::LookupExistingReceipt{std::move(pending)}}});
        }
        case Action::reselectSource:
            if (!receipt) return committing(original);
            return leaveRunFor(ImportRecoveryRequirement::reselectSource(*receipt));
    }
    // Every case above returns, so only a value outside the named actions arrives here.
    return committing(original);
}

// Cancels each destination as far as its state allows. Those whose request may have reached the
// server are looked up instead, so the run can stay in the committing stage for a while after the
// user cancels.
Result cancelRun(ImportRun run) {
    std::vector<Effect> effects;
    const auto unknownAfterSend = ImportFailure::of(ImportFailure::Kind::unknownAfterSend);
    for (auto& destination : run.destinations) {
        auto& state = destination.state;
        if (state.is<Dest::Pending>()) {
            state = Dest{Dest::Cancelled{}};
        } else if (const auto* s = std::get_if<Dest::Authenticating>(&state.value)) {
            // The effect is built before the state is replaced, because s points into that state;
            // the branches below keep the same order.
            effects.push_back(Effect{Effect::CancelAttempt{destination.index, s->attemptID}});
            state = Dest{Dest::Cancelled{}};
        } else if (const auto* s = std::get_if<Dest::Persisting>(&state.value)) {
            // The receipt may be partly or fully written by now, so the attempt is cancelled first
            // and the receipt removed after it.
            effects.push_back(Effect{Effect::CancelAttempt{s->submission.destinationIndex, s->submission.attemptID}});
            effects.push_back(Effect{Effect::RemovePendingReceipt{s->submission.request.clientImportID()}});
            state = Dest{Dest::Cancelled{}};
        } else if (const auto* s = std::get_if<Dest::Submitting>(&state.value)) {
            // It may already be on the server: never given up, only looked up.
            auto pending = s->pending;
            // Uses a copy, since the assignment below destroys the state that s points into. The
            // true passed there sets cancelRequested: a receipt that is found still counts as
            // imported, while one missing after the grace period ends as cancelled.
            effects.push_back(Effect{Effect::CancelAttempt{pending.destinationIndex(), pending.attemptID()}});
            effects.push_back(Effect{Effect::LookupReceipt{pending}});
            state = Dest{Dest::Reconciling{std::move(pending), unknownAfterSend, true}};
        } else if (auto* s = std::get_if<Dest::Reconciling>(&state.value)) {
            // A look-up or sleep is already under way, so the flag is enough and no second look-up
            // is issued.
            s->cancelRequested = true;
        } else if (const auto* s = std::get_if<Dest::NeedsUserAction>(&state.value)) {
            // This stop hides a posted request with an unknown outcome, so it is treated like a
            // submission in progress.
            if (s->failure.is(ImportFailure::Kind::reconciliationUnauthenticated) && s->receipt) {
                PendingWorkspaceImport pending(*s->receipt, s->request, 0);
                effects.push_back(Effect{Effect::LookupReceipt{pending}});
                state = Dest{Dest::Reconciling{std::move(pending), unknownAfterSend, true}};
            } else {
                // Every other stop is a refusal the server answered, so its receipt names
                // nothing that exists; leaving it would ask about it again at the next start.
                if (s->receipt) effects.push_back(Effect{Effect::RemovePendingReceipt{s->receipt->clientImportID}});
                state = Dest{Dest::Cancelled{}};
            }
        }
    }
    // No destination is pending after the loop, so there is nothing for startNext to start.
    return prepended(std::move(effects), finishIfTerminal(std::move(run)));
}

}  // namespace

// Gives up only destinations that have not started; one that is under way or waiting for the user
// keeps its state.
void cancelPending(ImportRun& run) {
    for (auto& destination : run.destinations)
        if (destination.state.is<Dest::Pending>()) destination.state = Dest{Dest::Cancelled{}};
}

// Closes the run once every destination is terminal, otherwise keeps it committing without
// effects. An empty run counts as settled and finishes with an empty summary.
Result finishIfTerminal(ImportRun run) {
    const bool settled = std::all_of(run.destinations.begin(), run.destinations.end(),
                                     [](const auto& d) { return d.state.isTerminal(); });
    if (!settled) return committing(std::move(run));
    // Anything not imported is reported as cancelled. Three destinations, two of them imported
    // with 4 and 6 tasks, give 2 projects, 10 tasks and 1 cancelled project, listed in run order.
    ImportRunSummary summary;
    for (const auto& destination : run.destinations) {
        if (const auto* imported = std::get_if<Dest::Imported>(&destination.state.value)) {
            const auto count = imported->result.importedTaskCount;
            summary.importedProjects += 1;
            summary.importedTasks += count;
            summary.destinations.push_back(ImportDestinationSummary{destination.index, destination.destinationName,
                                                                    ImportDestinationSummaryOutcome::imported(count)});
        } else {
            summary.destinations.push_back(ImportDestinationSummary{destination.index, destination.destinationName,
                                                                    ImportDestinationSummaryOutcome::cancelled()});
        }
    }
    summary.cancelledProjects = static_cast<std::int64_t>(run.destinations.size()) - summary.importedProjects;
    return {ImportSessionState{ImportSessionState::Finished{std::move(summary)}}, {}};
}

// Keeps the rule of one destination at a time: it starts a pending one only if none is in flight,
// and closes the run when nothing is left to start.
Result startNext(ImportRun run) {
    const bool inFlight = std::any_of(run.destinations.begin(), run.destinations.end(),
                                      [](const auto& d) { return d.state.isInFlight(); });
    if (inFlight) return finishIfTerminal(std::move(run));
    // Takes the first pending destination in run order and returns at once. From imported,
    // pending, pending, only the second starts authenticating.
    for (auto& destination : run.destinations) {
        const auto* pending = std::get_if<Dest::Pending>(&destination.state.value);
        if (pending == nullptr) continue;
        // Copied because pending points into the state that the next line replaces, and the effect
        // still needs the ID afterwards.
        const auto attemptID = pending->attemptID;
        destination.state = Dest{Dest::Authenticating{pending->request, attemptID}};
        const auto index = destination.index;
        return committing(std::move(run), {Effect{Effect::ObtainAuthentication{index, attemptID}}});
    }
    return finishIfTerminal(std::move(run));
}

// Applies one event to the run. A destination normally goes from pending through authenticating,
// persisting and submitting to imported; each step issues the effect whose result event brings the
// next. An event that does not fit the destination's current state returns the run unchanged.
Result reduceRun(const ImportRun& original, const ImportEvent& event) {
    if (const auto* e = event.as<Event::UserAction>()) return userAction(original, *e);
    if (event.as<Event::Cancel>()) return cancelRun(original);

    // Every other event this stage acts on names a destination and its attempt.
    const auto stamp = std::visit(
        [](const auto& e) -> std::optional<std::pair<std::int64_t, ImportAttemptID>> {
            // Checked at compile time for each event type: one with both fields yields its stamp,
            // any other yields nothing and is ignored below.
            if constexpr (requires { e.destinationIndex; e.attemptID; }) return std::pair{e.destinationIndex, e.attemptID};
            return std::nullopt;
        },
        event.value);
    if (!stamp) return committing(original);
    // Index and attempt must both match, which drops late answers to an attempt the destination no
    // longer carries.
    const auto position = original.matching(stamp->first, stamp->second);
    if (!position) return committing(original);

    // Handlers write to the copy and read from the original, so pointers taken from state stay
    // valid after destination is overwritten.
    ImportRun run = original;
    auto& destination = run.destinations[*position].state;
    const auto& state = original.destinations[*position].state;
    const auto attemptID = stamp->second;

    if (event.as<Event::AuthenticationSucceeded>()) {
        const auto* s = std::get_if<Dest::Authenticating>(&state.value);
        if (s == nullptr) return committing(original);
        // The same submission goes into the state and the effect, so the persisted receipt can be
        // compared with exactly what was asked for.
        WorkspaceImportSubmission submission{stamp->first, attemptID, s->request};
        destination = Dest{Dest::Persisting{submission}};
        return committing(std::move(run), {Effect{Effect::PersistPendingReceipt{std::move(submission)}}});
    }
    if (event.as<Event::AuthenticationFailed>()) {
        const auto* s = std::get_if<Dest::Authenticating>(&state.value);
        if (s == nullptr) return committing(original);
        // This attempt has no receipt yet, so none is stored; signing in then restarts the
        // destination instead of looking anything up.
        destination = Dest{Dest::NeedsUserAction{s->request, attemptID, std::nullopt,
                                                 ImportFailure::of(ImportFailure::Kind::unauthenticated),
                                                 actions({Action::signIn, Action::stop})}};
        return committing(std::move(run));
    }
    if (const auto* e = event.as<Event::PendingReceiptPersisted>()) {
        const auto* s = std::get_if<Dest::Persisting>(&state.value);
        // The request is posted only once a matching receipt is persisted. Posting earlier could
        // leave an import on the server with no local record to look it up by.
        if (s == nullptr || !agrees(e->receipt, s->submission)) return committing(original);
        const auto& request = s->submission.request;
        destination = Dest{Dest::Submitting{PendingWorkspaceImport(e->receipt, request, 0)}};
        return committing(std::move(run), {Effect{Effect::SubmitImport{e->destinationIndex, attemptID, request}}});
    }
    if (event.as<Event::PendingReceiptPersistenceFailed>()) {
        const auto* s = std::get_if<Dest::Persisting>(&state.value);
        if (s == nullptr) return committing(original);
        // Nothing was posted, so the same request can simply be tried again.
        destination = Dest{Dest::NeedsUserAction{s->submission.request, attemptID, std::nullopt,
                                                 ImportFailure::of(ImportFailure::Kind::recoveryPersistenceUnavailable),
                                                 actions({Action::retry, Action::stop})}};
        return committing(std::move(run));
    }
    if (const auto* e = event.as<Event::SubmissionSucceeded>()) {
        const auto* s = std::get_if<Dest::Submitting>(&state.value);
        // A result for another import ID must not complete this destination or remove its receipt.
        if (s == nullptr || e->result.clientImportID != s->pending.receipt.clientImportID) return committing(original);
        return complete(std::move(run), *position, e->result);
    }
    if (const auto* e = event.as<Event::SubmissionFailed>()) {
        const auto* s = std::get_if<Dest::Submitting>(&state.value);
        if (s == nullptr || !s->pending.request) return committing(original);
        return submissionFailed(std::move(run), *position, s->pending, e->failure);
    }
    if (const auto* e = event.as<Event::BackoffElapsed>()) {
        // Only a rate limit ends by itself; any other stop needs the user's answer, so an elapsed
        // sleep does not restart it.
        if (const auto* s = std::get_if<Dest::NeedsUserAction>(&state.value)) {
            if (!std::holds_alternative<ImportFailure::RateLimited>(s->failure.value)) return committing(original);
            destination = Dest{Dest::Pending{s->request, s->attemptID}};
            return startNext(std::move(run));
        }
        // The pause between two look-ups is over, so the receipt is asked for again while the
        // state stays as it is.
        if (const auto* s = std::get_if<Dest::Reconciling>(&state.value))
            return committing(original, {Effect{Effect::LookupReceipt{s->pending}}});
        (void)e;
        return committing(original);
    }

    // The look-up outcomes concern a reconciling destination.
    const auto* reconciling = std::get_if<Dest::Reconciling>(&state.value);
    if (reconciling == nullptr) return committing(original);
    if (const auto* e = event.as<Event::ReceiptImported>()) {
        // As with a direct success, the result must name the import that is being looked up.
        if (e->result.clientImportID != reconciling->pending.receipt.clientImportID) return committing(original);
        return complete(std::move(run), *position, e->result);
    }
    if (const auto* e = event.as<Event::ReceiptMissing>()) return receiptMissing(std::move(run), *position, *reconciling, *e);
    if (const auto* e = event.as<Event::ReceiptLookupFailed>()) {
        // lookupFailed dereferences the request, so a pending import without one is kept as it is.
        if (!reconciling->pending.request) return committing(original);
        return lookupFailed(std::move(run), *position, *reconciling, *e);
    }
    // Showing an import that already exists ends the run: the result moves into the recovery
    // requirement, the other destinations are not carried over, and the workspace list is
    // refreshed.
    if (const auto* e = event.as<Event::ExistingReceiptImported>()) {
        return leaveRunFor(ImportRecoveryRequirement::existingImport(e->result),
                           {Effect{Effect::RemovePendingReceipt{e->result.clientImportID}},
                            Effect{Effect::RefreshWorkspaces{}}});
    }
    return committing(original);
}

}  // namespace dovede::ImportSessionReducer

/*
 * Drives the import session reducer with hand-made events and compares the state and effects it
 * returns, without a network, a clock or storage. A destination goes from pending through
 * authenticating, persisting its receipt and submitting to imported, and the next one starts when
 * the current one is done. Failures lead to a user action, a timed wait or a lookup of whether the
 * import arrived. The reducer carries nothing out itself: it returns effects, and the tests send
 * the events that would answer them. Events must carry the index and attempt id of the destination
 * they answer, or they are ignored.
 */
#include <gtest/gtest.h>

#include "ImportSessionFixtures.hpp"

namespace dovede {
namespace import_run_reducer_tests {

using namespace import_session_fixtures;
using State = ImportSessionState;
using Event = ImportEvent;
using Effect = ImportEffect;
using Dest = ImportDestinationState;
using Action = ImportUserAction;
using K = ImportFailure::Kind;
using ImportSessionReducer::reduce;
using ImportSessionReducer::Result;

// Drives a run through the reducer the way the store would, answering each effect.
struct RunDriver {
    State state;
    // Holds the effects of the last step alone. Each send replaces them, so a test has to compare
    // them before it sends the next event.
    std::vector<Effect> effects;

    // Starting the run is part of construction, so the first destination is already authenticating
    // and the first effects are there before any event is sent.
    explicit RunDriver(ImportRun run) {
        auto started = ImportSessionReducer::startNext(std::move(run));
        state = started.state;
        effects = started.effects;
    }
    // Returns the driver itself so that events can be chained in the order in which they would
    // arrive.
    RunDriver& send(const Event& event) {
        auto next = reduce(state, event);
        state = next.state;
        effects = next.effects;
        return *this;
    }
    // Valid just while the run is committing: in a finished or recovery state as() gives null
    // here, and such tests look at state directly.
    const ImportRun& run() const { return state.as<State::Committing>()->run; }
    const Dest& destination(std::size_t i) const { return run().destinations[i].state; }

    // Destination i authenticated and its receipt written: now submitting.
    RunDriver& toSubmitting(int i, const std::string& name) {
        // The name must be the one the run holds at index i. The receipt is built from it, and the
        // reducer drops a receipt that does not agree with the submission, which would leave the
        // destination persisting.
        send(Event{Event::AuthenticationSucceeded{i, attempt(i)}});
        return send(Event{Event::PendingReceiptPersisted{i, attempt(i), receipt(i, attempt(i), request(name, i))}});
    }
};

// Gives the empty list a type, because EXPECT_EQ cannot deduce one from bare braces.
std::vector<Effect> none() { return {}; }

TEST(ImportRunReducer, OneDestinationGoesThroughItsStepsToFinished) {
    const auto r = request("Roadmap", 0, 3);
    ImportRun one;
    // No name is passed to make, yet the summary at the end reads "Roadmap", so the name is taken
    // from the request that the pending state holds.
    one.destinations.push_back(ImportDestinationRun::make(0, std::nullopt, Dest{Dest::Pending{r, attempt(0)}}));
    RunDriver driver(one);
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::ObtainAuthentication{0, attempt(0)}}}));

    // An outcome for another attempt changes nothing.
    const auto before = driver.state;
    // An ignored event returns the same state and no effects. The step is checked on a saved copy
    // of the state, so the driver itself does not move.
    EXPECT_EQ(reduce(before, Event{Event::AuthenticationSucceeded{0, attempt(9)}}), (Result{before, {}}));

    driver.send(Event{Event::AuthenticationSucceeded{0, attempt(0)}});
    const WorkspaceImportSubmission submission{0, attempt(0), r};
    EXPECT_EQ(driver.destination(0), (Dest{Dest::Persisting{submission}}));
    // The receipt has to be stored before anything is sent. If the app stops after sending, the
    // receipt is what a later check can start from.
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::PersistPendingReceipt{submission}}}));

    // A receipt that does not agree with the submission is dropped.
    auto wrong = receipt(0, attempt(0), r);
    wrong.destinationName = "Other";
    const auto persisting = driver.state;
    EXPECT_EQ(reduce(persisting, Event{Event::PendingReceiptPersisted{0, attempt(0), wrong}}), (Result{persisting, {}}));

    const auto p = receipt(0, attempt(0), r);
    driver.send(Event{Event::PendingReceiptPersisted{0, attempt(0), p}});
    EXPECT_EQ(driver.destination(0), (Dest{Dest::Submitting{PendingWorkspaceImport(p, r, 0)}}));
    // The submission is requested only in answer to the stored receipt. The 0 in the pending
    // import is the number of lookups tried so far.
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::SubmitImport{0, attempt(0), r}}}));

    // Differs from the right result in its client import id alone, which is enough for the reducer
    // to refuse it as an answer to this request.
    auto foreign = result(r, 3);
    foreign.clientImportID = uuid(555);
    const auto submitting = driver.state;
    EXPECT_EQ(reduce(submitting, Event{Event::SubmissionSucceeded{0, attempt(0), foreign}}), (Result{submitting, {}}));

    const auto x = result(r, 3);
    driver.send(Event{Event::SubmissionSucceeded{0, attempt(0), x}});
    // The summary numbers are imported projects, imported tasks and cancelled projects, here 1, 3
    // and 0.
    EXPECT_EQ(driver.state, (State{State::Finished{ImportRunSummary{
                                 1, 3, 0, {ImportDestinationSummary{0, "Roadmap", ImportDestinationSummaryOutcome::imported(3)}}}}}));
    // The import is confirmed, so its receipt is no longer needed and is removed. As this was the
    // last destination, the refresh also activates the new project.
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::RemovePendingReceipt{x.clientImportID}},
                                                   Effect{Effect::RefreshWorkspacesAndActivate{x}}}));
}

TEST(ImportRunReducer, SeveralDestinationsStartOneAfterAnother) {
    RunDriver driver(run({"A", "B", "C"}));
    driver.toSubmitting(0, "A");
    const auto x = result(request("A", 0));
    driver.send(Event{Event::SubmissionSucceeded{0, attempt(0), x}});
    // With destinations left, the workspaces are refreshed without activating one, and
    // authentication for the next begins in the same step. The final import of the run in the test
    // above activates its project instead.
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::RemovePendingReceipt{x.clientImportID}},
                                                   Effect{Effect::RefreshWorkspaces{}},
                                                   Effect{Effect::ObtainAuthentication{1, attempt(1)}}}));
    EXPECT_TRUE(driver.destination(1).is<Dest::Authenticating>());
    EXPECT_TRUE(driver.destination(2).is<Dest::Pending>());
    // A second answer for the imported destination is dropped.
    const auto now = driver.state;
    EXPECT_EQ(reduce(now, Event{Event::SubmissionSucceeded{0, attempt(0), x}}), (Result{now, {}}));
}

TEST(ImportRunReducer, SubmissionFailuresFollowTheirDisposition) {
    struct Case {
        ImportFailure failure;
        std::vector<Action> actions;
        bool othersCancelled;
        std::vector<Effect> effects;
    };
    // Four of these failures leave the other destinations waiting: not sent, signed out,
    // destination rejected and rate limited. The rest would concern the whole run, so the others
    // are cancelled at once. Skip is offered for a rejected destination alone. A rate limit offers
    // just stop, because the sleep effect leads to the next try by itself, and a changed authority
    // or a used-up quota also refreshes the workspaces.
    const std::vector<Case> cases = {
        {ImportFailure::of(K::definitelyNotSent), {Action::retry, Action::stop}, false, {}},
        {ImportFailure::of(K::unauthenticated), {Action::signIn, Action::stop}, false, {}},
        {ImportFailure::of(K::importsDisabled), {Action::stop}, true, {}},
        {ImportFailure::of(K::authorityChanged), {Action::updateMapping, Action::stop}, true, {Effect{Effect::RefreshWorkspaces{}}}},
        {ImportFailure::of(K::quotaExceeded), {Action::updateMapping, Action::stop}, true, {Effect{Effect::RefreshWorkspaces{}}}},
        {ImportFailure::of(K::payloadTooLarge), {Action::updateMapping, Action::stop}, true, {}},
        {ImportFailure::of(K::validationRejected), {Action::updateMapping, Action::stop}, true, {}},
        {ImportFailure::of(K::digestMismatch), {Action::stop}, true, {}},
        {ImportFailure::of(K::digestConflict), {Action::showExistingResult, Action::stop}, true, {}},
        {ImportFailure::of(K::destinationRejected), {Action::retry, Action::skip, Action::stop}, false, {}},
        {ImportFailure::of(K::receiptMissingAfterGrace), {Action::reselectSource, Action::stop}, true, {}},
        {ImportFailure::rateLimited(12), {Action::stop}, false, {Effect{Effect::Sleep{12, 0, attempt(0)}}}},
    };
    const auto r = request("A", 0);
    const auto p = receipt(0, attempt(0), r);
    for (const auto& c : cases) {
        RunDriver driver(run({"A", "B", "C"}));
        driver.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), c.failure}});
        // Points into the driver's state, so it is valid until the next send. Each case builds its
        // own driver, which keeps one failure from affecting the next.
        const auto* needs = std::get_if<Dest::NeedsUserAction>(&driver.destination(0).value);
        ASSERT_NE(needs, nullptr);
        EXPECT_EQ(needs->actions.elements(), c.actions);
        EXPECT_EQ(needs->failure, c.failure);
        // The receipt and the attempt id stay with the waiting destination, because retrying,
        // checking or removing the receipt later needs them.
        EXPECT_EQ(needs->receipt, p);
        EXPECT_EQ(needs->attemptID, attempt(0));
        EXPECT_EQ(driver.effects, c.effects);
        EXPECT_EQ(driver.destination(1).is<Dest::Cancelled>(), c.othersCancelled);
        EXPECT_EQ(driver.destination(2).is<Dest::Cancelled>(), c.othersCancelled);
    }
}

TEST(ImportRunReducer, StoppingAfterImportsDisabledFinishesWithEverythingCancelled) {
    RunDriver driver(run({"A", "B", "C"}));
    driver.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::importsDisabled)}});
    driver.send(Event{Event::UserAction{0, Action::stop}});
    const auto* finished = driver.state.as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    // The failure had already cancelled B and C, and stopping adds A, which makes 3 and leaves
    // nothing to run.
    EXPECT_EQ(finished->summary.cancelledProjects, 3);
    EXPECT_EQ(finished->summary.importedProjects, 0);
    // Just A got as far as storing a receipt, so there is one to remove and not three.
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::RemovePendingReceipt{request("A", 0).clientImportID()}}}));
}

TEST(ImportRunReducer, UserActionsActOnlyWhenOffered) {
    RunDriver driver(run({"A", "B"}));
    driver.toSubmitting(0, "A").send(
        Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::destinationRejected)}});
    // One saved state serves all the branches below. reduce returns a new state and leaves this
    // one as it is, so skip and retry can both be tried from the same point.
    const auto waiting = driver.state;
    // Three ways for an action to be ignored: it is not among those offered for this failure, the
    // destination is still pending and offers none, or the index 7 lies outside the run of two.
    EXPECT_EQ(reduce(waiting, Event{Event::UserAction{0, Action::updateMapping}}), (Result{waiting, {}}));
    EXPECT_EQ(reduce(waiting, Event{Event::UserAction{1, Action::skip}}), (Result{waiting, {}}));
    EXPECT_EQ(reduce(waiting, Event{Event::UserAction{7, Action::skip}}), (Result{waiting, {}}));

    // Skip gives it up and starts the next.
    auto skipped = reduce(waiting, Event{Event::UserAction{0, Action::skip}});
    // The skipped receipt is removed before the next destination starts, and B begins with its own
    // attempt id.
    EXPECT_EQ(skipped.effects, (std::vector<Effect>{Effect{Effect::RemovePendingReceipt{request("A", 0).clientImportID()}},
                                                    Effect{Effect::ObtainAuthentication{1, attempt(1)}}}));
    // Retry keeps the request and the attempt.
    auto retried = reduce(waiting, Event{Event::UserAction{0, Action::retry}});
    EXPECT_EQ(retried.state.as<State::Committing>()->run.destinations[0].state,
              (Dest{Dest::Authenticating{request("A", 0), attempt(0)}}));
    EXPECT_EQ(retried.effects, (std::vector<Effect>{Effect{Effect::ObtainAuthentication{0, attempt(0)}}}));
}

TEST(ImportRunReducer, ARateLimitWaitsThenSendsTheSameRequestAgain) {
    RunDriver driver(run({"A"}));
    driver.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::rateLimited(-3)}});
    // A negative wait of -3 is raised to 0. The sleep effect is still issued, so the retry takes
    // the same path through BackoffElapsed as a real wait.
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::Sleep{0, 0, attempt(0)}}}));
    driver.send(Event{Event::BackoffElapsed{0, attempt(0)}});
    // The next try begins with authentication again and not with the submission, while the request
    // and the attempt id stay the same.
    EXPECT_EQ(driver.destination(0), (Dest{Dest::Authenticating{request("A", 0), attempt(0)}}));
    // A wait for another kind of stop does nothing.
    RunDriver other(run({"A"}));
    other.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::definitelyNotSent)}});
    const auto waiting = other.state;
    EXPECT_EQ(reduce(waiting, Event{Event::BackoffElapsed{0, attempt(0)}}), (Result{waiting, {}}));
}

TEST(ImportRunReducer, AnUncertainSubmissionIsReconciledWithGrowingPauses) {
    const auto r = request("A", 0);
    RunDriver driver(run({"A"}));
    driver.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::unknownAfterSend)}});
    const auto pending = PendingWorkspaceImport(receipt(0, attempt(0), r), r, 0);
    // The request may have reached the server, so it is not simply sent again. The destination
    // turns to reconciling and asks whether the import exists, which avoids creating the project
    // twice.
    EXPECT_EQ(driver.destination(0), (Dest{Dest::Reconciling{pending, ImportFailure::of(K::unknownAfterSend)}}));
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::LookupReceipt{pending}}}));

    std::vector<std::int64_t> pauses;
    for (int i = 0; i < 7; ++i) {
        // The last flag says whether the grace period is over. While it is false, a missing
        // receipt may still turn up, so the answer is a pause and then another lookup.
        driver.send(Event{Event::ReceiptMissing{0, attempt(0), false}});
        pauses.push_back(driver.effects.at(0).as<Effect::Sleep>()->seconds);
        driver.send(Event{Event::BackoffElapsed{0, attempt(0)}});
        ASSERT_NE(driver.effects.at(0).as<Effect::LookupReceipt>(), nullptr);
    }
    // The pause doubles from 1 to 8 seconds, then goes to 15 and 30 and stays at 30, which the
    // seventh round confirms.
    EXPECT_EQ(pauses, (std::vector<std::int64_t>{1, 2, 4, 8, 15, 30, 30}));
    EXPECT_EQ(std::get<Dest::Reconciling>(driver.destination(0).value).failure, ImportFailure::of(K::receiptMissingWithinGrace));

    // A server-named wait still counts as an attempt.
    RunDriver limited(run({"A"}));
    limited.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::serverFailure)}});
    // The server's 12 seconds replace the first pause of 1 second. The attempt count still rises
    // from 0 to 1, as checked below, so a later pause without a named wait continues from there.
    limited.send(Event{Event::ReceiptLookupFailed{0, attempt(0), ImportFailure::rateLimited(12)}});
    EXPECT_EQ(limited.effects, (std::vector<Effect>{Effect{Effect::Sleep{12, 0, attempt(0)}}}));
    EXPECT_EQ(std::get<Dest::Reconciling>(limited.destination(0).value).pending.reconciliationAttempt, 1);

    // After the grace period the same request is started again under the same attempt.
    driver.send(Event{Event::ReceiptMissing{0, attempt(0), true}});
    // Once the grace period is over without a receipt, the import is taken as not having arrived,
    // so sending it again is allowed.
    EXPECT_EQ(driver.destination(0), (Dest{Dest::Authenticating{r, attempt(0)}}));
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::ObtainAuthentication{0, attempt(0)}}}));
}

TEST(ImportRunReducer, ASignedOutLookupAsksToSignInOrLeavesTheReceiptForLater) {
    const auto r = request("A", 0);
    const auto p = receipt(0, attempt(0), r);
    RunDriver driver(run({"A"}));
    driver.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::unknownAfterSend)}});
    driver.send(Event{Event::ReceiptLookupFailed{0, attempt(0), ImportFailure::of(K::unauthenticated)}});
    const auto* needs = std::get_if<Dest::NeedsUserAction>(&driver.destination(0).value);
    ASSERT_NE(needs, nullptr);
    // The failure is renamed on the way in. A sign-in after a refused submission may send the
    // request, but here the request may already have been received, so signing in must lead back
    // to the lookup.
    EXPECT_EQ(needs->failure, ImportFailure::of(K::reconciliationUnauthenticated));
    EXPECT_EQ(needs->actions.elements(), (std::vector<Action>{Action::signIn, Action::stop}));
    const auto signedOut = driver.state;

    const auto signedIn = reduce(signedOut, Event{Event::UserAction{0, Action::signIn}});
    // Signing in starts with a fresh count of 0 lookups, keeping the receipt and the request.
    const PendingWorkspaceImport again(p, r, 0);
    EXPECT_EQ(signedIn.state.as<State::Committing>()->run.destinations[0].state,
              (Dest{Dest::Reconciling{again, ImportFailure::of(K::unauthenticated)}}));
    EXPECT_EQ(signedIn.effects, (std::vector<Effect>{Effect{Effect::LookupReceipt{again}}}));

    // Stopping here does not end in a finished run, and no effect removes the receipt. The outcome
    // is still unknown, so the receipt is handed to recovery, to be checked after a sign-in.
    EXPECT_EQ(reduce(signedOut, Event{Event::UserAction{0, Action::stop}}),
              (Result{State{State::RecoveryRequired{ImportRecoveryRequirement::signIn(p)}}, {}}));
}

TEST(ImportRunReducer, ExistingResultsAndReselectionLeaveTheRun) {
    const auto r = request("A", 0);
    const auto p = receipt(0, attempt(0), r);
    RunDriver driver(run({"A", "B"}));
    driver.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::digestConflict)}});
    driver.send(Event{Event::UserAction{0, Action::showExistingResult}});
    const PendingWorkspaceImport existing(p, r, 0);
    EXPECT_EQ(driver.destination(0), (Dest{Dest::Reconciling{existing, ImportFailure::of(K::digestConflict)}}));
    EXPECT_TRUE(driver.destination(1).is<Dest::Cancelled>());
    // The existing import is looked up with its own effect and not with the usual receipt lookup,
    // and its answer arrives as ExistingReceiptImported.
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::LookupExistingReceipt{existing}}}));

    // Accepted whatever the result's client import id.
    auto other = result(r);
    other.clientImportID = uuid(777);
    driver.send(Event{Event::ExistingReceiptImported{0, attempt(0), other}});
    // The run ends in recovery and not in a summary, since the project shown was not created by
    // this run.
    EXPECT_EQ(driver.state, (State{State::RecoveryRequired{ImportRecoveryRequirement::existingImport(other)}}));
    EXPECT_EQ(driver.effects, (std::vector<Effect>{Effect{Effect::RemovePendingReceipt{other.clientImportID}},
                                                   Effect{Effect::RefreshWorkspaces{}}}));

    RunDriver reselect(run({"A"}));
    reselect.toSubmitting(0, "A").send(
        Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::receiptMissingAfterGrace)}});
    reselect.send(Event{Event::UserAction{0, Action::reselectSource}});
    // The receipt goes into the requirement, because it describes which import the newly chosen
    // file has to belong to.
    EXPECT_EQ(reselect.state, (State{State::RecoveryRequired{ImportRecoveryRequirement::reselectSource(p)}}));

    // Without a receipt neither action does anything.
    RunDriver unsaved(run({"A"}));
    unsaved.send(Event{Event::AuthenticationSucceeded{0, attempt(0)}}).send(Event{Event::PendingReceiptPersistenceFailed{0, attempt(0)}});
    const auto* needs = std::get_if<Dest::NeedsUserAction>(&unsaved.destination(0).value);
    ASSERT_NE(needs, nullptr);
    // The receipt could not be stored, so nothing was sent. A retry is possible, and actions that
    // depend on a receipt are not offered.
    EXPECT_EQ(needs->actions.elements(), (std::vector<Action>{Action::retry, Action::stop}));
    EXPECT_EQ(needs->receipt, std::nullopt);
}

TEST(ImportRunReducer, CancelStopsWhatIsWaitingAndChecksWhatMayHaveBeenSent) {
    const auto a = request("A", 0), b = request("B", 1), c = request("C", 2);
    // The run is put together by hand to have an imported, a submitting and a pending destination
    // at once, so a single cancel has to treat each one by its own state.
    ImportRun mixed;
    mixed.destinations.push_back(ImportDestinationRun::make(0, std::nullopt, Dest{Dest::Imported{result(a)}}));
    mixed.destinations.push_back(ImportDestinationRun::make(
        1, std::nullopt, Dest{Dest::Submitting{PendingWorkspaceImport(receipt(1, attempt(1), b), b, 0)}}));
    mixed.destinations.push_back(ImportDestinationRun::make(2, std::nullopt, Dest{Dest::Pending{c, attempt(2)}}));
    const auto cancelled = reduce(committing(mixed), Event{Event::Cancel{}});
    const auto& after = cancelled.state.as<State::Committing>()->run;
    const PendingWorkspaceImport sent(receipt(1, attempt(1), b), b, 0);
    EXPECT_TRUE(after.destinations[0].state.is<Dest::Imported>());
    // The final true marks the lookup as belonging to a cancelled import. It decides what a
    // missing receipt means later: the destination ends cancelled and is not sent again.
    EXPECT_EQ(after.destinations[1].state, (Dest{Dest::Reconciling{sent, ImportFailure::of(K::unknownAfterSend), true}}));
    EXPECT_TRUE(after.destinations[2].state.is<Dest::Cancelled>());
    // Cancelling the attempt does not prove that the server got nothing, so a lookup follows for
    // B. The pending C was never started and needs no effect.
    EXPECT_EQ(cancelled.effects, (std::vector<Effect>{Effect{Effect::CancelAttempt{1, attempt(1)}},
                                                      Effect{Effect::LookupReceipt{sent}}}));

    // A cancelled request the server never got is not sent again: it ends cancelled.
    const auto settled = reduce(cancelled.state, Event{Event::ReceiptMissing{1, attempt(1), true}});
    const auto* finished = settled.state.as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    // A stays imported. B, now known not to have arrived, and C make the 2 cancelled.
    EXPECT_EQ(finished->summary.importedProjects, 1);
    EXPECT_EQ(finished->summary.cancelledProjects, 2);
    EXPECT_EQ(settled.effects, (std::vector<Effect>{Effect{Effect::RemovePendingReceipt{b.clientImportID()}}}));
    // If it did arrive, it counts as imported.
    const auto arrived = reduce(cancelled.state, Event{Event::ReceiptImported{1, attempt(1), result(b, 5)}});
    // Cancelling does not undo an import that arrived: A and B both count, although B had been
    // cancelled by the user.
    EXPECT_EQ(arrived.state.as<State::Finished>()->summary.importedProjects, 2);

    // Authenticating, persisting and a signed-out wait.
    ImportRun early;
    early.destinations.push_back(ImportDestinationRun::make(0, std::nullopt, Dest{Dest::Authenticating{a, attempt(0)}}));
    early.destinations.push_back(ImportDestinationRun::make(
        1, std::nullopt, Dest{Dest::Persisting{WorkspaceImportSubmission{1, attempt(1), b}}}));
    early.destinations.push_back(ImportDestinationRun::make(
        2, std::nullopt,
        Dest{Dest::NeedsUserAction{c, attempt(2), receipt(2, attempt(2), c), ImportFailure::of(K::reconciliationUnauthenticated),
                                   NonEmptyArray<Action>{Action::signIn, {Action::stop}}}}));
    const auto stopped = reduce(committing(early), Event{Event::Cancel{}});
    const PendingWorkspaceImport check(receipt(2, attempt(2), c), c, 0);
    // Authenticating needs just its attempt cancelled, as no receipt exists yet. Persisting also
    // removes the receipt, since the write may already have happened. The signed-out destination
    // has no running attempt to cancel, but its request may have arrived, so it is looked up.
    EXPECT_EQ(stopped.effects, (std::vector<Effect>{Effect{Effect::CancelAttempt{0, attempt(0)}},
                                                    Effect{Effect::CancelAttempt{1, attempt(1)}},
                                                    Effect{Effect::RemovePendingReceipt{b.clientImportID()}},
                                                    Effect{Effect::LookupReceipt{check}}}));
    const auto& run2 = stopped.state.as<State::Committing>()->run;
    EXPECT_EQ(run2.destinations[2].state, (Dest{Dest::Reconciling{check, ImportFailure::of(K::unknownAfterSend), true}}));

    // A refused destination's receipt goes with the cancel.
    RunDriver refused(run({"A"}));
    refused.toSubmitting(0, "A").send(Event{Event::SubmissionFailed{0, attempt(0), ImportFailure::of(K::definitelyNotSent)}});
    refused.send(Event{Event::Cancel{}});
    // The failure says that the request was definitely not sent, so no lookup is needed and the
    // run can finish at once.
    EXPECT_TRUE(refused.state.is<State::Finished>());
    EXPECT_EQ(refused.effects, (std::vector<Effect>{Effect{Effect::RemovePendingReceipt{a.clientImportID()}}}));
}

TEST(ImportRunReducer, CancellingAWaitingRunFinishesAtOnce) {
    const auto cancelled = reduce(committing(run({"A", "B"})), Event{Event::Cancel{}});
    // The state is built directly with committing() and not through startNext, so both
    // destinations are still pending: no attempt is running and no receipt is stored, and there is
    // nothing to clean up.
    EXPECT_EQ(cancelled.effects, none());
    const auto* finished = cancelled.state.as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->summary,
              (ImportRunSummary{0, 0, 2,
                                {ImportDestinationSummary{0, "A", ImportDestinationSummaryOutcome::cancelled()},
                                 ImportDestinationSummary{1, "B", ImportDestinationSummaryOutcome::cancelled()}}}));
    // A run without destinations has nothing to wait for, so it finishes at once with an empty
    // summary and no effects.
    EXPECT_EQ(ImportSessionReducer::startNext(ImportRun{}), (Result{State{State::Finished{ImportRunSummary{}}}, {}}));
}

TEST(ImportRunReducer, SummaryCountsImportedTasksAndCancelledDestinations) {
    const auto a = request("A", 0);
    ImportRun run2;
    // This destination has no name, and its imported state holds a result but no request to take
    // one from. The summary therefore falls back to its position, and index 0 reads "Project 1".
    run2.destinations.push_back(ImportDestinationRun::make(0, std::nullopt, Dest{Dest::Imported{result(a, 7)}}));
    run2.destinations.push_back(ImportDestinationRun::make(1, "B", Dest{Dest::Cancelled{}}));
    // The 7 tasks come from the imported result. The cancelled destination adds to the cancelled
    // count and keeps its place in the list.
    EXPECT_EQ(ImportSessionReducer::finishIfTerminal(run2).state,
              (State{State::Finished{ImportRunSummary{
                  1, 7, 1,
                  {ImportDestinationSummary{0, "Project 1", ImportDestinationSummaryOutcome::imported(7)},
                   ImportDestinationSummary{1, "B", ImportDestinationSummaryOutcome::cancelled()}}}}}));
}

}  // namespace import_run_reducer_tests
}  // namespace dovede

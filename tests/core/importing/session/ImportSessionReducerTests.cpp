/*
 * Checks the session reducer as a function of its arguments: a state and an event go in, the next
 * state and an ordered list of effects come out, and the two are mostly compared as one value. A
 * table test first pairs the state cases with the event cases to pin down which pairs are ignored;
 * the tests after it take single states through events they act on. Stamps decide whether many
 * events count: a generation for analysis work, a destination index with an attempt for receipts.
 * No effect is carried out here, so each test plays the outside world by feeding the next event
 * itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "ImportSessionFixtures.hpp"

namespace dovede {
namespace import_session_reducer_tests {

using namespace import_session_fixtures;
using State = ImportSessionState;
using Event = ImportEvent;
using Effect = ImportEffect;
using ImportSessionReducer::reduce;
using ImportSessionReducer::Result;

// Ignoring an event means both halves hold: the state is equal to the old one and no effect is
// asked for. Comparing against this value checks the two together.
Result ignored(const State& state) { return {state, {}}; }

// One sample per event case, in declaration order, each stamped for destination 0 and
// attempt 0 and generation 4 where it carries a stamp.
std::vector<Event> eventSamples() {
    // The stamps agree with those of the state samples so that an ignored pair is ignored for its
    // case, not for a mismatched attempt or generation. The selection and the two mapping edits
    // carry generation 5 instead, because an edit has to be newer than the stage's 4 to count.
    const auto r = request("Roadmap", 0);
    const auto a = attempt(0);
    return {
        Event{Event::Selected{analysisRequest(5)}},
        Event{Event::PendingReceiptLoaded{receipt(0, a, r)}},
        Event{Event::PendingReceiptLoadFailed{PendingWorkspaceImportLoadFailure::corrupt}},
        Event{Event::FileRead{generation(4), ImportFilePayload::single(ImportFileBytes("a"))}},
        Event{Event::FileReadFailed{generation(4), ImportFileReadFailure::accessDenied()}},
        Event{Event::AnalysisCompleted{generation(4), draft("Roadmap"), validAnalysis({"Roadmap"}), std::nullopt}},
        Event{Event::AnalysisFailed{generation(4), CSVParseFailure::emptyFile()}},
        Event{Event::MappingChanged{generation(5), draft("Edited")}},
        Event{Event::GenericMappingChanged{generation(5), GenericCSVConfiguration{}}},
        Event{Event::PreviewRequested{generation(4)}},
        Event{Event::CommitPrepared{run({"Roadmap"})}},
        Event{Event::AuthenticationSucceeded{0, a}},
        Event{Event::AuthenticationFailed{0, a}},
        Event{Event::PendingReceiptPersisted{0, a, receipt(0, a, r)}},
        Event{Event::PendingReceiptPersistenceFailed{0, a}},
        Event{Event::SubmissionSucceeded{0, a, result(r)}},
        Event{Event::SubmissionFailed{0, a, ImportFailure::of(ImportFailure::Kind::destinationRejected)}},
        Event{Event::ReceiptImported{0, a, result(r)}},
        Event{Event::ReceiptMissing{0, a, false}},
        Event{Event::ReceiptLookupFailed{0, a, ImportFailure::of(ImportFailure::Kind::serverFailure)}},
        Event{Event::ExistingReceiptImported{0, a, result(r)}},
        Event{Event::BackoffElapsed{0, a}},
        Event{Event::UserAction{0, ImportUserAction::stop}},
        Event{Event::Recover{pendingImport(0, a, r, false)}},
        Event{Event::RestorePendingReceipt{}},
        Event{Event::Cancel{}},
    };
}

// One sample per state case, in declaration order, matching the event samples' stamps.
std::vector<State> stateSamples() {
    const auto r = request("Roadmap", 0);
    // The run is moved on from Pending to Reconciling, so the committing sample has a destination
    // in the middle of its work, under the same index and attempt as the event samples.
    auto committingRun = run({"Roadmap"});
    committingRun.destinations[0].state =
        ImportDestinationState{ImportDestinationState::Reconciling{pendingImport(0, attempt(0), r),
                                                                   ImportFailure::of(ImportFailure::Kind::serverFailure)}};
    // The position of each sample must equal its case index in the state variant; the table test
    // asserts this before it relies on it.
    return {
        State{State::Selecting{}},
        State{State::Analysing{analysisRequest(4)}},
        State{State::PreparationFailed{analysisRequest(4), ImportPreparationFailure::csv(CSVParseFailure::emptyFile())}},
        State{State::Mapping{mapping(4)}},
        State{State::Preview{plan({"Roadmap"})}},
        committing(committingRun),
        State{State::Recovering{pendingImport(0, attempt(0), r, false)}},
        State{State::RecoveryRequired{ImportRecoveryRequirement::signIn(receipt(0, attempt(0), r))}},
        State{State::Finished{ImportRunSummary{}}},
    };
}

// Walks all 9 by 26 pairs and expects those outside the table to leave the state alone. A new
// state or event case fails the size checks first, which forces a decision about its row or column
// here.
TEST(ImportSessionReducer, EveryPairNoRowNamesChangesNothing) {
    // The events each state acts on, by case index of `ImportEvent`.
    enum : std::size_t {
        // Values count up from 0, so the order must follow the event variant: selected is 0 and
        // cancel is 25. A name inserted in the wrong place would shift the meaning of the table
        // rows.
        selected, receiptLoaded, receiptLoadFailed, fileRead, fileReadFailed, analysisCompleted, analysisFailed,
        mappingChanged, genericMappingChanged, previewRequested, commitPrepared, authSucceeded, authFailed,
        receiptPersisted, persistenceFailed, submissionSucceeded, submissionFailed, receiptImported, receiptMissing,
        lookupFailed, existingImported, backoffElapsed, userAction, recover, restore, cancel,
    };
    // Row s belongs to the state sample at position s. A row lists the events its state case can
    // act on, even where this sample would refuse one: the mapping sample has no receipt, yet
    // recover is listed for it. The recovery row names just recover, because its sample asks for a
    // sign-in; a requirement to reselect the source also takes a selection, as a later test shows.
    const std::vector<std::set<std::size_t>> actedOn = {
        {selected, receiptLoaded, receiptLoadFailed, recover, restore},
        {selected, fileRead, fileReadFailed, analysisCompleted, analysisFailed, cancel},
        {selected, cancel},
        {selected, analysisCompleted, mappingChanged, genericMappingChanged, previewRequested, recover, cancel},
        {selected, commitPrepared, cancel},
        {authSucceeded, authFailed, receiptPersisted, persistenceFailed, submissionSucceeded, submissionFailed,
         receiptImported, receiptMissing, lookupFailed, existingImported, backoffElapsed, userAction, cancel},
        {receiptImported, receiptMissing, lookupFailed, existingImported, backoffElapsed},
        {recover},
        {},
    };
    const auto states = stateSamples();
    const auto events = eventSamples();
    // These are assertions rather than expectations because the loops below index the table by
    // sample position; a wrong size must stop the test before that.
    ASSERT_EQ(states.size(), 9u);
    ASSERT_EQ(events.size(), 26u);
    ASSERT_EQ(std::variant_size_v<decltype(Event::value)>, 26u);
    ASSERT_EQ(std::variant_size_v<decltype(State::value)>, 9u);
    int ignoredPairs = 0;
    for (std::size_t s = 0; s < states.size(); ++s) {
        ASSERT_EQ(states[s].value.index(), s);
        for (std::size_t e = 0; e < events.size(); ++e) {
            ASSERT_EQ(events[e].value.index(), e);
            // Listed pairs are skipped, not checked: the table says that a state may act on them,
            // not what the outcome is.
            if (actedOn[s].contains(e)) continue;
            EXPECT_EQ(reduce(states[s], events[e]), ignored(states[s])) << "state " << s << ", event " << e;
            ++ignoredPairs;
        }
    }
    // Guards against a table that quietly grew. The subtracted numbers are the sizes of the rows,
    // 42 together, so 234 pairs leave 192 ignored; the finished state has an empty row and
    // subtracts nothing.
    EXPECT_EQ(ignoredPairs, 9 * 26 - 5 - 6 - 2 - 7 - 3 - 13 - 5 - 1);
}

TEST(ImportSessionReducer, SelectingRestoresAndStartsRecovery) {
    const State selecting{State::Selecting{}};
    const auto r = request("Roadmap", 0);
    const auto p = receipt(0, attempt(0), r);
    // What the reducer should build from a bare receipt: no request, since loading yields the
    // receipt alone, and no reconciliation attempts yet.
    const PendingWorkspaceImport fromDisk(p, std::nullopt, 0);

    EXPECT_EQ(reduce(selecting, Event{Event::Selected{analysisRequest(1)}}),
              (Result{State{State::Analysing{analysisRequest(1)}}, {Effect{Effect::ReadFile{analysisRequest(1)}}}}));
    // Restoring stays in the selecting state and merely asks for the load; the session moves on
    // when the loaded or failed event comes back.
    EXPECT_EQ(reduce(selecting, Event{Event::RestorePendingReceipt{}}),
              (Result{selecting, {Effect{Effect::LoadPendingReceipt{}}}}));
    // A load that found no receipt is a normal outcome, not a failure, and leaves the user free to
    // select a file.
    EXPECT_EQ(reduce(selecting, Event{Event::PendingReceiptLoaded{}}), ignored(selecting));
    EXPECT_EQ(reduce(selecting, Event{Event::PendingReceiptLoaded{p}}),
              (Result{State{State::Recovering{fromDisk}}, {Effect{Effect::LookupReceipt{fromDisk}}}}));
    // Each load failure keeps its own requirement, and neither starts a lookup, as there is no
    // readable receipt to look up.
    EXPECT_EQ(reduce(selecting, Event{Event::PendingReceiptLoadFailed{PendingWorkspaceImportLoadFailure::unsupportedVersion}}),
              (Result{State{State::RecoveryRequired{ImportRecoveryRequirement::unsupportedReceiptVersion()}}, {}}));
    EXPECT_EQ(reduce(selecting, Event{Event::PendingReceiptLoadFailed{PendingWorkspaceImportLoadFailure::corrupt}}),
              (Result{State{State::RecoveryRequired{ImportRecoveryRequirement::corruptReceipt()}}, {}}));
    // A recover event may already hold the request. It must survive into both the state and the
    // lookup, because a later answer that the receipt is missing can then be met by sending it
    // again.
    const auto withRequest = pendingImport(0, attempt(0), r);
    EXPECT_EQ(reduce(selecting, Event{Event::Recover{withRequest}}),
              (Result{State{State::Recovering{withRequest}}, {Effect{Effect::LookupReceipt{withRequest}}}}));
}

// While a file is read or analysed, results must match the current generation exactly, whereas a
// new selection must exceed it. That keeps late results of an abandoned file from reaching the
// newer one.
TEST(ImportSessionReducer, AnalysingTakesOnlyItsOwnGeneration) {
    const State analysing{State::Analysing{analysisRequest(4)}};
    const auto payload = ImportFilePayload::single(ImportFileBytes("Content"));
    // Generation 4 against a current 4 is not newer, so repeating the selection neither restarts
    // the read nor cancels it.
    EXPECT_EQ(reduce(analysing, Event{Event::Selected{analysisRequest(4)}}), ignored(analysing));
    // The cancel names the old generation 4 and comes before the read of 5; the order is part of
    // the expected value.
    EXPECT_EQ(reduce(analysing, Event{Event::Selected{analysisRequest(5)}}),
              (Result{State{State::Analysing{analysisRequest(5)}},
                      {Effect{Effect::CancelAnalysis{generation(4)}}, Effect{Effect::ReadFile{analysisRequest(5)}}}}));
    EXPECT_EQ(reduce(analysing, Event{Event::FileRead{generation(3), payload}}), ignored(analysing));
    // Reading is half of the work: the state stays as it is and the payload goes on to analysis
    // under the same generation. Comparing with selection().source works although the tokens
    // differ, because the token is not part of the source.
    EXPECT_EQ(reduce(analysing, Event{Event::FileRead{generation(4), payload}}),
              (Result{analysing, {Effect{Effect::AnalyseFile{generation(4), payload, selection().source}}}}));
    // A cancelled read arriving as a failure event is treated like other read failures. The
    // request is kept in the failed state, so its receipt, if it has one, is not lost.
    EXPECT_EQ(reduce(analysing, Event{Event::FileReadFailed{generation(4), ImportFileReadFailure::cancelled()}}),
              (Result{State{State::PreparationFailed{analysisRequest(4),
                                                     ImportPreparationFailure::fileRead(ImportFileReadFailure::cancelled())}},
                      {}}));
    // A generation ahead of the current one is refused just like one behind it: 5 does not equal
    // 4.
    EXPECT_EQ(reduce(analysing, Event{Event::AnalysisFailed{generation(5), CSVParseFailure::emptyFile()}}),
              ignored(analysing));
    EXPECT_EQ(reduce(analysing, Event{Event::AnalysisFailed{generation(4), CSVParseFailure::emptyFile()}}),
              (Result{State{State::PreparationFailed{analysisRequest(4),
                                                     ImportPreparationFailure::csv(CSVParseFailure::emptyFile())}},
                      {}}));
    EXPECT_EQ(reduce(analysing, Event{Event::Cancel{}}),
              (Result{State{State::Selecting{}}, {Effect{Effect::CancelAnalysis{generation(4)}}}}));

    // The analysis of a re-selected source carries the receipt into the mapping, without a
    // configuration when the analysis has none.
    const auto p = receipt(0, attempt(0), request("Roadmap", 0));
    // The receipt travels from the analysis request into the mapping stage. Without it the stage
    // could not later tell that it belongs to an interrupted import, and cancelling would drop
    // back to a plain selection.
    const State resuming{State::Analysing{analysisRequest(4, p)}};
    const Event completed{Event::AnalysisCompleted{generation(4), draft("Roadmap"), validAnalysis({"Roadmap"}), std::nullopt}};
    EXPECT_EQ(reduce(resuming, completed), (Result{State{State::Mapping{mapping(4, false, p)}}, {}}));
}

// Cancelling depends on the receipt: without one the session returns to selecting, with one it
// returns to asking for the source again, so the interrupted import is not forgotten.
TEST(ImportSessionReducer, PreparationFailedAndPreviewCancelBackToWhereTheSessionCameFrom) {
    const auto p = receipt(0, attempt(0), request("Roadmap", 0));
    const auto failure = ImportPreparationFailure::csv(CSVParseFailure::emptyFile());
    const State plain{State::PreparationFailed{analysisRequest(4), failure}};
    const State resuming{State::PreparationFailed{analysisRequest(4, p), failure}};
    // Generation 2 is accepted although the failed request had 4. No analysis is running any more,
    // so there is no order to protect and no cancel effect to send.
    EXPECT_EQ(reduce(plain, Event{Event::Selected{analysisRequest(2)}}),
              (Result{State{State::Analysing{analysisRequest(2)}}, {Effect{Effect::ReadFile{analysisRequest(2)}}}}));
    EXPECT_EQ(reduce(plain, Event{Event::Cancel{}}), (Result{State{State::Selecting{}}, {}}));
    EXPECT_EQ(reduce(resuming, Event{Event::Cancel{}}),
              (Result{State{State::RecoveryRequired{ImportRecoveryRequirement::reselectSource(p)}}, {}}));

    // The preview holds a plan and no generation, so neither leaving it nor selecting another file
    // has an analysis to cancel.
    const State preview{State::Preview{plan({"Roadmap"})}};
    EXPECT_EQ(reduce(preview, Event{Event::Cancel{}}), (Result{State{State::Selecting{}}, {}}));
    EXPECT_EQ(reduce(preview, Event{Event::Selected{analysisRequest(9)}}),
              (Result{State{State::Analysing{analysisRequest(9)}}, {Effect{Effect::ReadFile{analysisRequest(9)}}}}));
}

// An edit takes effect at once in the stage, marks it as analysing and replaces the running
// analysis with one under the edit's generation. The result then settles the stage, provided that
// generation is still the current one.
TEST(ImportSessionReducer, MappingEditsRaiseTheGenerationAndReanalyse) {
    const State stage{State::Mapping{mapping(4)}};
    // A new selection is taken whatever its generation and cancels nothing, even mid-analysis.
    const State analysingStage{State::Mapping{mapping(4, true)}};
    EXPECT_EQ(reduce(analysingStage, Event{Event::Selected{analysisRequest(2)}}),
              (Result{State{State::Analysing{analysisRequest(2)}}, {Effect{Effect::ReadFile{analysisRequest(2)}}}}));

    // An edit must be strictly newer: 4 against 4 changes nothing, while 6 is taken below even
    // though 5 was never seen. Generations have to rise, not follow each other without gaps.
    EXPECT_EQ(reduce(stage, Event{Event::MappingChanged{generation(4), draft("Edited")}}), ignored(stage));
    // The expected stage has the new draft and generation but still the earlier analysis, since
    // the new one has not arrived. The analysing flag is what marks that analysis as out of date.
    auto edited = mapping(6, true);
    edited.draft = draft("Edited");
    EXPECT_EQ(reduce(stage, Event{Event::MappingChanged{generation(6), draft("Edited")}}),
              (Result{State{State::Mapping{edited}},
                      {Effect{Effect::CancelAnalysis{generation(4)}}, Effect{Effect::AnalyseDraft{generation(6), draft("Edited")}}}}));

    GenericCSVConfiguration configuration;
    configuration.jiraBaseURL = "https://example.test";
    // A configuration edit leaves the draft untouched; the draft changes when the analysis of that
    // configuration comes back.
    auto configured = mapping(5, true);
    configured.genericConfiguration = configuration;
    EXPECT_EQ(reduce(stage, Event{Event::GenericMappingChanged{generation(3), configuration}}), ignored(stage));
    EXPECT_EQ(reduce(stage, Event{Event::GenericMappingChanged{generation(5), configuration}}),
              (Result{State{State::Mapping{configured}},
                      {Effect{Effect::CancelAnalysis{generation(4)}},
                       Effect{Effect::AnalyseGenericConfiguration{generation(5), configuration}}}}));

    // A result without a configuration keeps the stage's; a stale one changes nothing.
    const State configuredStage{State::Mapping{configured}};
    // An invalid analysis still completes the stage. Validity matters when a preview is requested,
    // not when a result is stored.
    const Event completed{Event::AnalysisCompleted{generation(5), draft("Done"), invalidAnalysis(), std::nullopt}};
    auto settled = configured;
    // Only the draft, the analysis and the flag change. Generation 5 stays current and the
    // configuration is kept, because a result that brings none must not erase the one the user
    // entered.
    settled.draft = draft("Done");
    settled.analysis = invalidAnalysis();
    settled.isAnalysing = false;
    EXPECT_EQ(reduce(configuredStage, completed), (Result{State{State::Mapping{settled}}, {}}));
    EXPECT_EQ(reduce(configuredStage, Event{Event::AnalysisCompleted{generation(4), draft("Old"), invalidAnalysis(), std::nullopt}}),
              ignored(configuredStage));
}

// Three conditions have to hold together: no analysis running, a request for the current
// generation, and a valid analysis. The cases below break one at a time.
TEST(ImportSessionReducer, PreviewIsOfferedOnlyForASettledValidMapping) {
    const State busy{State::Mapping{mapping(4, true)}};
    // The generation matches and the stored analysis is valid, so the analysing flag alone causes
    // the refusal. Otherwise an edit could be previewed with the plan from before it.
    EXPECT_EQ(reduce(busy, Event{Event::PreviewRequested{generation(4)}}), ignored(busy));
    const State settled{State::Mapping{mapping(4)}};
    EXPECT_EQ(reduce(settled, Event{Event::PreviewRequested{generation(3)}}), ignored(settled));
    // The preview takes its plan from the valid analysis in the stage, and needs no further
    // effect.
    EXPECT_EQ(reduce(settled, Event{Event::PreviewRequested{generation(4)}}),
              (Result{State{State::Preview{plan({"Roadmap"})}}, {}}));
    auto invalid = mapping(4);
    invalid.analysis = invalidAnalysis();
    const State refused{State::Mapping{invalid}};
    EXPECT_EQ(reduce(refused, Event{Event::PreviewRequested{generation(4)}}), ignored(refused));
}

TEST(ImportSessionReducer, MappingCancelAndRecoverFollowTheReceipt) {
    const auto r = request("Roadmap", 0);
    // Index 3 and attempt 7 differ from the usual zeros, so a run that started at place 0 or under
    // a fresh attempt would show up in the checks below.
    const auto p = receipt(3, attempt(7), r);
    const State plain{State::Mapping{mapping(4)}};
    const State resuming{State::Mapping{mapping(4, false, p)}};
    // Cancelling sends a cancel for generation 4 even though this stage is settled. Compare the
    // preview, which sends none.
    EXPECT_EQ(reduce(plain, Event{Event::Cancel{}}),
              (Result{State{State::Selecting{}}, {Effect{Effect::CancelAnalysis{generation(4)}}}}));
    EXPECT_EQ(reduce(resuming, Event{Event::Cancel{}}),
              (Result{State{State::RecoveryRequired{ImportRecoveryRequirement::reselectSource(p)}},
                      {Effect{Effect::CancelAnalysis{generation(4)}}}}));

    // Recover with the rebuilt request starts a run of that one destination at the receipt's
    // place, under the receipt's name and attempt.
    const PendingWorkspaceImport rebuilt(p, r, 0);
    const auto started = reduce(resuming, Event{Event::Recover{rebuilt}});
    // The cast gives a null pointer for another state case, so the assertion must come before the
    // run is read.
    const auto* committingState = started.state.as<State::Committing>();
    ASSERT_NE(committingState, nullptr);
    ASSERT_EQ(committingState->run.destinations.size(), 1u);
    EXPECT_EQ(committingState->run.destinations[0].index, 3);
    EXPECT_EQ(committingState->run.destinations[0].destinationName, p.destinationName);
    EXPECT_EQ(committingState->run.destinations[0].state,
              (ImportDestinationState{ImportDestinationState::Authenticating{r, attempt(7)}}));
    // The effect carries the same index and attempt as the destination, because the answer is
    // matched against them when it returns.
    EXPECT_EQ(started.effects, (std::vector<Effect>{Effect{Effect::ObtainAuthentication{3, attempt(7)}}}));

    // Recovering from here needs three things: a request to send, a receipt in the stage, and that
    // receipt equal to the one in the event. This case lacks the request, the next one the stage's
    // receipt.
    EXPECT_EQ(reduce(resuming, Event{Event::Recover{PendingWorkspaceImport(p, std::nullopt, 0)}}), ignored(resuming));
    EXPECT_EQ(reduce(plain, Event{Event::Recover{rebuilt}}), ignored(plain));
    // Same import, same attempt, yet a different status is enough to refuse it: the receipts are
    // compared whole, not just by their ids.
    auto other = p;
    other.requestStatus = PendingWorkspaceImportRequestStatus::checkingResult;
    EXPECT_EQ(reduce(resuming, Event{Event::Recover{PendingWorkspaceImport(other, r, 0)}}), ignored(resuming));
}

// The run is prepared outside the reducer, so it is checked against the previewed plan before
// anything is sent. Otherwise the user could commit something other than what was shown.
TEST(ImportSessionReducer, PreviewCommitsOnlyTheRunOfItsPlan) {
    const State preview{State::Preview{plan({"A", "B"})}};
    auto started = reduce(preview, Event{Event::CommitPrepared{run({"A", "B"})}});
    // Destinations are worked one at a time: A moves to authenticating while B stays pending, and
    // one authentication effect is sent, for index 0.
    auto expectedRun = run({"A", "B"});
    expectedRun.destinations[0].state =
        ImportDestinationState{ImportDestinationState::Authenticating{request("A", 0), attempt(0)}};
    EXPECT_EQ(started, (Result{committing(expectedRun), {Effect{Effect::ObtainAuthentication{0, attempt(0)}}}}));

    EXPECT_EQ(reduce(preview, Event{Event::CommitPrepared{run({"A"})}}), ignored(preview));
    // Both names are there, but the order differs. Destinations are matched by position, so B in
    // place of A is refused.
    EXPECT_EQ(reduce(preview, Event{Event::CommitPrepared{run({"B", "A"})}}), ignored(preview));
    // The names and order fit the plan here; the refusal comes from a destination that is already
    // imported, where a fresh run would have it pending.
    auto withImported = run({"A", "B"});
    withImported.destinations[0].state =
        ImportDestinationState{ImportDestinationState::Imported{result(request("A", 0))}};
    EXPECT_EQ(reduce(preview, Event{Event::CommitPrepared{withImported}}), ignored(preview));
}

// Plays a server that keeps giving no final answer. The pause depends on the reconciliation count
// kept in the state, so the state of each step has to be fed into the next.
TEST(ImportSessionReducer, RecoveringLooksUpWithGrowingPausesUntilTheServerAnswers) {
    const auto r = request("Roadmap", 0);
    const auto a = attempt(0);
    State state{State::Recovering{pendingImport(0, a, r, false)}};
    std::vector<std::int64_t> pauses;
    // Seven misses are needed to see the limit: the sixth pause reaches 30 seconds and the seventh
    // shows that it stays there.
    for (int miss = 0; miss < 7; ++miss) {
        // The false flag means that the missing receipt is not yet conclusive, so the lookup is
        // retried. With true the waiting ends, as the next test shows.
        auto next = reduce(state, Event{Event::ReceiptMissing{0, a, false}});
        ASSERT_EQ(next.effects.size(), 1u);
        pauses.push_back(next.effects[0].as<Effect::Sleep>()->seconds);
        // Carries the raised count forward. The reference taken below points into this state and
        // is used only until the next pass replaces it.
        state = next.state;
        const auto& pending = state.as<State::Recovering>()->pending;
        EXPECT_EQ(pending.reconciliationAttempt, miss + 1);
        EXPECT_EQ(pending.receipt.requestStatus, PendingWorkspaceImportRequestStatus::checkingResult);
    }
    EXPECT_EQ(pauses, (std::vector<std::int64_t>{1, 2, 4, 8, 15, 30, 30}));

    // Refers into the state left by the seventh miss, which is not assigned again in this test, so
    // the reference stays valid to the end.
    const auto& pending = state.as<State::Recovering>()->pending;
    // The end of a pause triggers the next lookup without raising the count; the count rises when
    // a lookup comes back without an answer.
    EXPECT_EQ(reduce(state, Event{Event::BackoffElapsed{0, a}}), (Result{state, {Effect{Effect::LookupReceipt{pending}}}}));
    EXPECT_EQ(reduce(state, Event{Event::BackoffElapsed{0, attempt(1)}}), ignored(state));
    // Recovery cannot be cancelled, since the import may already exist on the server and its
    // outcome has to be learned first.
    EXPECT_EQ(reduce(state, Event{Event::Cancel{}}), ignored(state));

    // A rate limit brings its own delay, which replaces the schedule: the seventh miss would give
    // 30 seconds, but the delay of -5 becomes 0 rather than a negative sleep.
    const auto limited = reduce(state, Event{Event::ReceiptLookupFailed{0, a, ImportFailure::rateLimited(-5)}});
    EXPECT_EQ(limited.effects, (std::vector<Effect>{Effect{Effect::Sleep{0, 0, a}}}));
    EXPECT_EQ(reduce(state, Event{Event::ReceiptLookupFailed{0, a, ImportFailure::of(ImportFailure::Kind::unauthenticated)}}),
              (Result{State{State::RecoveryRequired{ImportRecoveryRequirement::signIn(pending.receipt)}}, {}}));
    // Only a missing session sends the user to sign in; every other failure is retried.
    const auto retried = reduce(
        state, Event{Event::ReceiptLookupFailed{0, a, ImportFailure::of(ImportFailure::Kind::reconciliationUnauthenticated)}});
    EXPECT_TRUE(retried.state.is<State::Recovering>());
    EXPECT_EQ(retried.effects, (std::vector<Effect>{Effect{Effect::Sleep{30, 0, a}}}));
}

TEST(ImportSessionReducer, RecoveringEndsOnTheServersAnswer) {
    const auto r = request("Roadmap", 0);
    const auto a = attempt(0);
    // Index 2 and, below, a result of 7 tasks are unlike the defaults, so a summary that took its
    // numbers from the request or from place 0 would fail.
    const auto withoutRequest = pendingImport(2, a, r, false);
    const State state{State::Recovering{withoutRequest}};
    const auto x = result(r, 7);

    // The index fits but the attempt does not, so an answer meant for another attempt cannot
    // finish this import.
    EXPECT_EQ(reduce(state, Event{Event::ReceiptImported{2, attempt(1), x}}), ignored(state));
    // The summary counts one imported project and 7 tasks, the number the server reported rather
    // than the two in the request. The receipt is removed before the workspaces are refreshed, and
    // the refresh also activates the new one.
    EXPECT_EQ(reduce(state, Event{Event::ReceiptImported{2, a, x}}),
              (Result{State{State::Finished{ImportRunSummary{
                          1, 7, 0, {ImportDestinationSummary{2, "Roadmap", ImportDestinationSummaryOutcome::imported(7)}}}}},
                      {Effect{Effect::RemovePendingReceipt{x.clientImportID}},
                       Effect{Effect::RefreshWorkspacesAndActivate{x}}}}));
    // An import that already existed is shown to the user instead of finishing the run. Its
    // receipt is settled and removed all the same, but the refresh does not activate a workspace.
    EXPECT_EQ(reduce(state, Event{Event::ExistingReceiptImported{2, a, x}}),
              (Result{State{State::RecoveryRequired{ImportRecoveryRequirement::existingImport(x)}},
                      {Effect{Effect::RemovePendingReceipt{x.clientImportID}}, Effect{Effect::RefreshWorkspaces{}}}}));
    // The server is certain that it has no such import, but there is no request to send again. The
    // source must be selected anew to rebuild it, and the receipt is kept for that purpose.
    EXPECT_EQ(reduce(state, Event{Event::ReceiptMissing{2, a, true}}),
              (Result{State{State::RecoveryRequired{ImportRecoveryRequirement::reselectSource(withoutRequest.receipt)}}, {}}));

    // With its request, a receipt the server never recorded is sent again under its attempt.
    const State withRequest{State::Recovering{pendingImport(2, a, r)}};
    // Keeping the attempt ties the repeated submission to the receipt that is already stored,
    // where a new attempt would leave that receipt unmatched.
    const auto resent = reduce(withRequest, Event{Event::ReceiptMissing{2, a, true}});
    ImportRun expected;
    expected.destinations.push_back(ImportDestinationRun::make(
        2, std::nullopt, ImportDestinationState{ImportDestinationState::Authenticating{r, a}}));
    EXPECT_EQ(resent, (Result{committing(expected), {Effect{Effect::ObtainAuthentication{2, a}}}}));
}

// Each requirement accepts its own way out. An event must belong to the receipt that the
// requirement names, and requirements without a recoverable receipt accept neither recovery nor a
// selection.
TEST(ImportSessionReducer, RecoveryRequiredWaitsForItsOwnReceipt) {
    const auto r = request("Roadmap", 0);
    const auto p = receipt(1, attempt(4), r);
    const State signIn{State::RecoveryRequired{ImportRecoveryRequirement::signIn(p)}};
    const PendingWorkspaceImport again(p, std::nullopt, 0);
    EXPECT_EQ(reduce(signIn, Event{Event::Recover{again}}),
              (Result{State{State::Recovering{again}}, {Effect{Effect::LookupReceipt{again}}}}));
    // The request and index are the same as in the stored receipt; attempt 5 instead of 4 is what
    // makes it foreign.
    EXPECT_EQ(reduce(signIn, Event{Event::Recover{pendingImport(1, attempt(5), r, false)}}), ignored(signIn));

    const State reselect{State::RecoveryRequired{ImportRecoveryRequirement::reselectSource(p)}};
    // A selection without the receipt would start an unrelated import and lose the unfinished one,
    // so it has to carry the receipt to be taken.
    EXPECT_EQ(reduce(reselect, Event{Event::Selected{analysisRequest(3)}}), ignored(reselect));
    EXPECT_EQ(reduce(reselect, Event{Event::Selected{analysisRequest(3, p)}}),
              (Result{State{State::Analysing{analysisRequest(3, p)}}, {Effect{Effect::ReadFile{analysisRequest(3, p)}}}}));
    // Without a request the session can just ask the server again, even though it was waiting for
    // a source.
    EXPECT_EQ(reduce(reselect, Event{Event::Recover{again}}),
              (Result{State{State::Recovering{again}}, {Effect{Effect::LookupReceipt{again}}}}));
    // With a request in hand the lookup is skipped and the session goes straight to committing, at
    // the receipt's index 1 and under its attempt 4.
    const auto run = reduce(reselect, Event{Event::Recover{PendingWorkspaceImport(p, r, 0)}});
    ImportRun expected;
    expected.destinations.push_back(ImportDestinationRun::make(
        1, std::nullopt, ImportDestinationState{ImportDestinationState::Authenticating{r, attempt(4)}}));
    EXPECT_EQ(run, (Result{committing(expected), {Effect{Effect::ObtainAuthentication{1, attempt(4)}}}}));

    // These three are final for the events tried here: even a recover event or a selection that
    // carries a well-formed receipt does not move them.
    for (const auto& blocked : {ImportRecoveryRequirement::corruptReceipt(), ImportRecoveryRequirement::unsupportedReceiptVersion(),
                                ImportRecoveryRequirement::existingImport(result(r))}) {
        const State state{State::RecoveryRequired{blocked}};
        EXPECT_EQ(reduce(state, Event{Event::Recover{again}}), ignored(state));
        EXPECT_EQ(reduce(state, Event{Event::Selected{analysisRequest(3, p)}}), ignored(state));
    }
}

}  // namespace import_session_reducer_tests
}  // namespace dovede

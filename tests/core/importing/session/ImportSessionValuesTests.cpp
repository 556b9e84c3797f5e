/*
 * Checks the values an import session is built from: which next step a failure leads to, how a
 * destination run gets its name, and what copying and equality mean for events, payloads and
 * effects. Inputs come from the fixture helpers, and the values are compared directly, without
 * running a session. The tests share no state, so their order doesn't matter. Where many kinds are
 * involved, one loop walks a list, and the EXPECT macros let the remaining entries run after a
 * mismatch.
 */
#include <gtest/gtest.h>

#include "core/importing/session/ImportFailure.hpp"
#include "ImportSessionFixtures.hpp"

namespace dovede {
namespace import_session_values_tests {

using namespace import_session_fixtures;
using K = ImportFailure::Kind;
using D = ImportFailureDisposition::Kind;

TEST(ImportFailure, EveryFailureMapsToItsDisposition) {
    const std::pair<K, D> table[] = {
        {K::definitelyNotSent, D::retrySameIntent},
        {K::unknownAfterSend, D::reconcile},
        {K::serverFailure, D::reconcile},
        {K::unauthenticated, D::signIn},
        {K::reconciliationUnauthenticated, D::signIn},
        {K::importsDisabled, D::stopCommits},
        {K::authorityChanged, D::refreshAuthority},
        {K::quotaExceeded, D::refreshAuthority},
        {K::payloadTooLarge, D::rebuildIntent},
        {K::validationRejected, D::rebuildIntent},
        {K::digestMismatch, D::implementationFailure},
        {K::digestConflict, D::showExistingResult},
        {K::destinationRejected, D::destinationAction},
        {K::recoveryPersistenceUnavailable, D::retrySameIntent},
        {K::unexpectedServer, D::reconcile},
        {K::receiptMissingWithinGrace, D::reconcile},
        {K::receiptMissingAfterGrace, D::reselectSource},
    };
    // The streamed number identifies the failing row, which the disposition alone could not:
    // reconcile, for example, is expected for four different failures.
    for (const auto& [failure, disposition] : table)
        EXPECT_EQ(ImportFailure::of(failure).disposition(), ImportFailureDisposition::of(disposition))
            << static_cast<int>(failure);
    // A negative delay is clamped, so -5 becomes a wait of 0, while 12 passes through unchanged.
    EXPECT_EQ(ImportFailure::rateLimited(-5).disposition(), ImportFailureDisposition::wait(0));
    EXPECT_EQ(ImportFailure::rateLimited(12).disposition(), ImportFailureDisposition::wait(12));
    // Both kinds lead to signIn in the table above, yet they must stay distinct values, so
    // equality can't be reduced to comparing dispositions.
    EXPECT_NE(ImportFailure::of(K::unauthenticated), ImportFailure::of(K::reconciliationUnauthenticated));
    EXPECT_NE(ImportFailure::rateLimited(3), ImportFailure::rateLimited(4));
}

TEST(ImportDestinationRun, IsNamedByItsRequestOrItsPlace) {
    using Dest = ImportDestinationState;
    const auto roadmap = request("Roadmap", 0);
    EXPECT_EQ(ImportDestinationRun::make(0, std::nullopt, Dest{Dest::Pending{roadmap, attempt(0)}}).destinationName,
              "Roadmap");
    // An Imported state gives no name here, although its result was built from roadmap. The
    // fallback is the one-based position, so index 2 becomes Project 3.
    EXPECT_EQ(ImportDestinationRun::make(2, std::nullopt, Dest{Dest::Imported{result(roadmap)}}).destinationName,
              "Project 3");
    // A name passed in wins over the request's own name, Roadmap.
    EXPECT_EQ(ImportDestinationRun::make(0, "Given", Dest{Dest::Pending{roadmap, attempt(0)}}).destinationName, "Given");
    // A pending import whose request is gone is named by its receipt.
    auto pending = pendingImport(0, attempt(0), roadmap, false);
    pending.receipt.destinationName = "From the receipt";
    EXPECT_EQ(ImportDestinationRun::make(0, std::nullopt, Dest{Dest::Submitting{pending}}).destinationName,
              "From the receipt");
}

TEST(ImportSessionValues, CompareEveryMember) {
    EXPECT_NE(mapping(1, false), mapping(1, true));
    EXPECT_EQ(ImportRecoveryRequirement::corruptReceipt(), ImportRecoveryRequirement::corruptReceipt());
    // An import that created zero tasks is still an import and must not compare equal to a
    // cancellation.
    EXPECT_NE(ImportDestinationSummaryOutcome::imported(0), ImportDestinationSummaryOutcome::cancelled());
    EXPECT_NE(ImportDestinationSummaryOutcome::imported(1), ImportDestinationSummaryOutcome::imported(2));
    // The two events differ in the last flag alone. The outer parentheses stop the preprocessor
    // from splitting the braced values at their commas.
    EXPECT_NE((ImportEvent{ImportEvent::ReceiptMissing{0, attempt(0), false}}),
              (ImportEvent{ImportEvent::ReceiptMissing{0, attempt(0), true}}));
    EXPECT_EQ(ImportEvent{ImportEvent::Cancel{}}, ImportEvent{ImportEvent::Cancel{}});
    EXPECT_EQ(ImportEvent{ImportEvent::PendingReceiptLoaded{}}, ImportEvent{ImportEvent::PendingReceiptLoaded{}});
    EXPECT_NE(selection("a"), selection("b"));
}

TEST(ImportFilePayload, SharesOneBufferAndComparesBytes) {
    const ImportFileBytes bytes(std::string(1 << 20, 'x'));
    const auto payload = ImportFilePayload::single(bytes);
    const ImportEvent event{ImportEvent::FileRead{generation(1), payload}};
    const auto copy = event;
    // The reference points into copy, so copy has to outlive it. std::get throws if the payload
    // holds another alternative than Single.
    const auto& carried = std::get<ImportFilePayload::Single>(copy.as<ImportEvent::FileRead>()->payload.value).bytes;
    // This tests identity rather than equal content: wrapping 1 MiB in a payload, storing it in an
    // event and copying that event must not duplicate the bytes.
    EXPECT_TRUE(carried.sharesBufferWith(bytes));

    const auto single = ImportFilePayload::single(ImportFileBytes("a,b"));
    const auto batch = ImportFilePayload::batch(NonEmptyArray<ImportFileBytes>{ImportFileBytes("a,b"), {}});
    // The same single file as a batch is a different payload, so the alternative counts in
    // equality as well as the bytes.
    EXPECT_NE(single, batch);
    EXPECT_EQ(single, ImportFilePayload::single(ImportFileBytes("a,b")));
    EXPECT_NE(batch, ImportFilePayload::batch(NonEmptyArray<ImportFileBytes>{ImportFileBytes("a,b"), {ImportFileBytes("c")}}));
}

TEST(ImportEffect, BelongsToAGenerationOrAnAttemptNeverBoth) {
    using E = ImportEffect;
    const auto r = request("Roadmap", 0);
    const E effects[] = {
        E{E::ReadFile{analysisRequest(3)}},
        E{E::CancelAnalysis{generation(3)}},
        E{E::AnalyseDraft{generation(3), draft("x")}},
        E{E::ObtainAuthentication{0, attempt(0)}},
        E{E::PersistPendingReceipt{WorkspaceImportSubmission{0, attempt(0), r}}},
        E{E::SubmitImport{0, attempt(0), r}},
        E{E::LookupReceipt{pendingImport(0, attempt(0), r)}},
        E{E::Sleep{1, 0, attempt(0)}},
        E{E::CancelAttempt{0, attempt(0)}},
        E{E::RemovePendingReceipt{r.clientImportID()}},
        E{E::LoadPendingReceipt{}},
        E{E::RefreshWorkspaces{}},
    };
    int generations = 0, attempts = 0;
    for (const auto& effect : effects) {
        // An effect may carry neither identifier, but carrying both would make its owner
        // ambiguous.
        EXPECT_FALSE(effect.generation() && effect.attemptID());
        if (effect.generation()) {
            EXPECT_EQ(*effect.generation(), generation(3));
            ++generations;
        }
        if (effect.attemptID()) {
            EXPECT_EQ(*effect.attemptID(), attempt(0));
            ++attempts;
        }
    }
    // Without these totals the loop would also pass if both accessors returned nothing. Of the 12
    // effects, 3 have a generation and 6 an attempt, which leaves 3 with neither.
    EXPECT_EQ(generations, 3);
    EXPECT_EQ(attempts, 6);
}

}  // namespace import_session_values_tests
}  // namespace dovede

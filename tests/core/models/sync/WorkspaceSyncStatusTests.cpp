/*
 * Checks the rules that decide when a shared project refreshes and which sync phase it shows. The
 * status tests replay recorder calls on a fresh WorkspaceSyncStatus and then ask it for a phase,
 * so the phase is tested as a result of what was recorded and in what order. The classifier tests
 * cover the step before that, turning an API or sign-in error into the kind that recordError
 * takes. The backoff and cadence tests pass in plain numbers and the current time, so no test
 * waits for a clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/sync/SyncCadence.hpp"
#include "core/models/sync/SyncRefreshBackoff.hpp"
#include "core/models/sync/SharedWriteError.hpp"
#include "core/models/sync/SyncRefreshErrorClassifier.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"

namespace dovede {
namespace workspace_sync_status_tests {

// Small offsets from one fixed base keep the stamps readable and exactly comparable: t(10) is
// 1,700,000,010 Unix seconds.
Instant t(double seconds) { return Instant::fromUnixSeconds(1'700'000'000 + seconds); }

using Phase = SyncFreshnessPhase;
using Reason = SyncRefreshSkipReason;
using Kind = SyncRefreshErrorKind;

// The stamp belongs to the recorder, not to the step: a success is t(10) and an error t(20)
// wherever they stand in a case. In {error, success} the success therefore carries the earlier
// stamp and still clears the error, so the order of calls decides and not the times.
void success(WorkspaceSyncStatus& s) { s.recordSuccess(t(10)); }
void error(WorkspaceSyncStatus& s) { s.recordError("Offline", t(20), Kind::network); }
void skip(Reason reason, WorkspaceSyncStatus& s) { s.recordSkip(reason, t(30)); }

// noToken and noClient arm the pending refresh; a cancelled or notShared skip, an error, a success
// and an explicit disarm clear it. Skips leave the phase as it was.
TEST(WorkspaceSyncStatus, RecordersFollowTheirTableAndThePhaseFollowsTheRecords) {
    using Step = std::function<void(WorkspaceSyncStatus&)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool armed;
        Phase sharedPhase;  // shared project, not working
    };
    const Step noToken = [](auto& s) { skip(Reason::noToken, s); };
    const Step noClient = [](auto& s) { skip(Reason::noClient, s); };
    const Step notShared = [](auto& s) { skip(Reason::notShared, s); };
    const Step cancelled = [](auto& s) { skip(Reason::cancelled, s); };
    const Step disarm = [](auto& s) { s.disarmPendingRefresh(); };
    // The kind picks the phase, not the mere presence of an error: a network error gives
    // OfflineRetrying, this one gives Idle, even after an earlier success.
    const Step deleted = [](auto& s) { s.recordError("This shared project has been deleted.", t(20), Kind::workspaceDeleted); };
    const std::vector<Case> cases{
        {"new", {}, false, {Phase::Idle{}}},
        {"success", {success}, false, {Phase::UpToDate{t(10)}}},
        {"success then error", {success, error}, false, {Phase::OfflineRetrying{}}},
        {"error survives skips", {success, error, noToken, cancelled, notShared}, false, {Phase::OfflineRetrying{}}},
        {"a later success clears the error", {error, success}, false, {Phase::UpToDate{t(10)}}},
        {"noToken arms", {noToken}, true, {Phase::Idle{}}},
        {"noClient arms", {noClient}, true, {Phase::Idle{}}},
        {"cancelled disarms", {noToken, cancelled}, false, {Phase::Idle{}}},
        {"notShared disarms", {noClient, notShared}, false, {Phase::Idle{}}},
        {"an error disarms", {noToken, error}, false, {Phase::OfflineRetrying{}}},
        {"a success disarms", {noToken, success}, false, {Phase::UpToDate{t(10)}}},
        {"disarm", {noToken, disarm}, false, {Phase::Idle{}}},
        {"a skip leaves up to date alone", {success, noToken}, true, {Phase::UpToDate{t(10)}}},
        {"a deleted project is not offline", {success, deleted}, false, {Phase::Idle{}}},
        {"a success after the deletion", {deleted, success}, false, {Phase::UpToDate{t(10)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceSyncStatus status;
        for (const auto& step : c.steps) step(status);
        EXPECT_EQ(status.pendingRefreshArmed, c.armed);
        // The arguments are working, shared and behind the server, in that order. A project that
        // is not shared is Idle before anything else is asked, then working gives Syncing, and
        // only after that do the records count.
        EXPECT_EQ(status.freshnessPhase(false, true, false), c.sharedPhase);
        EXPECT_EQ(status.freshnessPhase(false, false, false), Phase{Phase::Idle{}}) << "a local project is always idle";
        EXPECT_EQ(status.freshnessPhase(true, false, false), Phase{Phase::Idle{}}) << "even while working";
        EXPECT_EQ(status.freshnessPhase(true, true, false), Phase{Phase::Syncing{}}) << "working wins over any record";
        // A board known to be behind the server is never up to date, whatever succeeded
        // last; an error or the deletion still says what it says.
        const Phase behind =
            std::holds_alternative<Phase::UpToDate>(c.sharedPhase.value) ? Phase{Phase::Syncing{}} : c.sharedPhase;
        // For example, a lone success gives UpToDate and becomes Syncing here, while {success,
        // error} stays OfflineRetrying and a new status stays Idle.
        EXPECT_EQ(status.freshnessPhase(false, true, true), behind) << "behind the server";
        EXPECT_EQ(status.freshnessPhase(false, false, true), Phase{Phase::Idle{}}) << "a local project is never behind";
    }
}

// One status runs through the whole test, so each check builds on the calls before it and their
// order matters.
TEST(WorkspaceSyncStatus, EachRecorderTouchesOnlyItsFields) {
    WorkspaceSyncStatus status;
    status.recordSkip(Reason::noToken, t(1));
    status.recordError("Down", t(2), Kind::authorizationRejected);
    EXPECT_EQ(status.lastSkip, (SyncRefreshSkipRecord{Reason::noToken, t(1)})) << "an error keeps the skip";
    EXPECT_EQ(status.lastError, (SyncRefreshErrorRecord{"Down", t(2), Kind::authorizationRejected}));
    status.recordSkip(Reason::cancelled, t(3));
    EXPECT_TRUE(status.lastError) << "a skip keeps the error";
    status.recordDeltaPollAttempt(t(4));
    EXPECT_EQ(status.lastDeltaPollAt, t(4));
    EXPECT_FALSE(status.lastSuccessfulRefreshAt);
    // At this point the status holds an error, a cancelled skip and the poll stamp t(4), so
    // comparing the whole value shows each of them being cleared or kept. The pending flag was
    // already false, because both the error and the cancelled skip disarm it.
    status.recordSuccess(t(5));
    EXPECT_EQ(status, (WorkspaceSyncStatus{t(5), std::nullopt, std::nullopt, false, t(4)}))
        << "a success clears error and skip and leaves the delta-poll stamp";
}

// The labels are matched character for character, so a change of wording has to be made here as
// well.
TEST(WorkspaceSyncStatus, SkipReasonsHaveTheirLabels) {
    const std::vector<std::pair<Reason, std::string>> cases{
        {Reason::noClient, "No shared connection yet"},
        {Reason::noToken, "Waiting for sign-in to finish"},
        {Reason::notShared, "This project is on this device only"},
        {Reason::cancelled, "Refresh stopped when the screen closed"},
    };
    for (const auto& [reason, label] : cases) EXPECT_EQ(displayLabel(reason), label);
}

// Only a server answer with code 401 counts as authorizationRejected. A 403, a transport failure
// and even the TokenRejected case of AuthError fall to network. The commandInvalid case carries
// "401" as text, which shows that the number is not searched for in messages.
TEST(SyncRefreshErrorClassifier, OnlyARefused401IsAnAuthorizationFailure) {
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(AuthError::server(401, "x")), Kind::authorizationRejected);
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(SharedWorkspaceAPIError::server(401, "x")),
              Kind::authorizationRejected);
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(AuthError::server(403, "x")), Kind::network);
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(SharedWorkspaceAPIError::server(403, "x")), Kind::network);
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(AuthError{AuthError::TokenRejected{}}), Kind::network);
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(AuthError::transport("down")), Kind::network);
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(SharedWorkspaceAPIError::transport("down")), Kind::network);
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(SharedWorkspaceAPIError::commandInvalid("401")), Kind::network);
}

// SharedWriteError has to give the same kinds as the classifier for the API error it wraps. The
// difference reaches the user: with the kind network, a deleted project would show as
// OfflineRetrying instead of Idle.
TEST(SyncRefreshErrorClassifier, ADeletedProjectIsNeverANetworkFailure) {
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(SharedWorkspaceAPIError::workspaceDeleted()), Kind::workspaceDeleted);
    EXPECT_EQ(SharedWriteError{SharedWorkspaceAPIError::workspaceDeleted()}.syncErrorKind(), Kind::workspaceDeleted);
    // Only the server's own word: a 410 without its code is an ordinary failure.
    EXPECT_EQ(SyncRefreshErrorClassifier::classify(SharedWorkspaceAPIError::server(410, "Gone")), Kind::network);
    EXPECT_EQ(SharedWriteError{SharedWorkspaceAPIError::server(401, "x")}.syncErrorKind(), Kind::authorizationRejected);
}

// The four numbers are base 2, factor 3, cap 30 and limit 4. Attempts count from zero and wait
// base times factor to the power of the attempt: attempt 2 gives 2 * 9 = 18, attempt 3 gives 2 *
// 27 = 54, cut to 30. Attempt 4 has reached the limit and a negative attempt is out of range, so
// neither has a delay.
TEST(SyncRefreshBackoff, WaitsTwoSixEighteenThenThirtyAndNoFifthRetry) {
    const auto standard = SyncRefreshBackoff::standard();
    EXPECT_EQ(standard, (SyncRefreshBackoff{2, 3, 30, 4}));
    const std::vector<std::pair<std::int64_t, std::optional<double>>> cases{
        {-1, std::nullopt}, {0, 2.0}, {1, 6.0}, {2, 18.0}, {3, 30.0}, {4, std::nullopt}, {40, std::nullopt},
    };
    for (const auto& [attempt, delay] : cases) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(standard.delay(attempt), delay);
    }
    // 0 * 3 is 0.0, a real delay that must stay distinct from nullopt, which means no retry.
    EXPECT_EQ((SyncRefreshBackoff{0, 3, 30, 2}).delay(1), 0.0) << "a zero base means retry at once";
}

// A poll needs the foreground, a shared project, and either no earlier poll or one at least 90
// seconds old. The limit is inclusive: 89.9 seconds is too soon, 90 is due. Without the foreground
// even an hour-old poll is not due.
TEST(SyncCadence, DeltaPollIsDueEveryNinetySecondsInTheForegroundOfASharedProject) {
    const Instant now = t(1000);
    struct Case {
        bool foreground;
        bool shared;
        std::optional<Instant> last;
        bool due;
    };
    const std::vector<Case> cases{
        {true, true, std::nullopt, true},       {true, true, now.addingSeconds(-89.9), false},
        {true, true, now.addingSeconds(-90), true}, {true, true, now.addingSeconds(-3600), true},
        {false, true, std::nullopt, false},     {false, true, now.addingSeconds(-3600), false},
        {true, false, std::nullopt, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        EXPECT_EQ(SyncCadence::shouldDeltaPoll(c.foreground, c.shared, c.last, now), c.due);
    }
}

// Works like the delta poll but with a limit of 30 seconds, also inclusive, and without the
// foreground and shared arguments. No earlier stamp means due.
TEST(SyncCadence, TheRefreshOnReturningToTheFrontIsDueOncePerForegroundPeriod) {
    const Instant now = t(1000);
    const std::vector<std::pair<std::optional<Instant>, bool>> cases{
        {std::nullopt, true},
        {now, false},
        {now.addingSeconds(-29.9), false},
        {now.addingSeconds(-30), true},
        {now.addingSeconds(-3600), true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SyncCadence::shouldRefreshOnReturn(cases[i].first, now), cases[i].second);
    }
}

}  // namespace workspace_sync_status_tests
}  // namespace dovede

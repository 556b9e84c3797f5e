/*
 * Checks the text, tones and row order that a sync status panel projection yields for projects
 * with and without a workspace binding. Each test fills an Input, passes it to
 * SyncStatusPanelPresentation::project and compares the returned panel, so no network or interface
 * takes part. Inputs start from localInput or sharedInput, and tests then set sequences, counts or
 * status records on their own copy. Moments are offsets from one fixed instant, which keeps the
 * expected ages exact. Single rows are looked up by label in both row lists, while the full-list
 * comparisons also pin the order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/projections/sync/SyncStatusPanelPresentation.hpp"

namespace dovede {
namespace sync_status_panel_presentation_tests {

using Input = SyncStatusPanelPresentation::Input;
using Tone = SyncStatusRow::Tone;

// Recorded moments are set relative to this value and the same value goes into the input, so "12m
// ago" holds whenever the tests run.
const Instant now = Instant::fromUnixSeconds(1'700'000'000.0);
// Written in lower case here; the panel prints identifiers in upper case, as the test with cleared
// names expects.
const UUID workspace = *UUID::parse("6f9619ff-8b86-d011-b42d-00c04fc964ff");
const UUID project = *UUID::parse("0e984725-c51c-4bf4-9960-e1c80e27aba0");

// The cursor is the sequence the local cache has reached. It is shown as "Cached sequence" and
// weighed against the server's latest to tell whether the board is behind.
SharedWorkspaceProjectBinding binding(std::int64_t cursor) {
    return SharedWorkspaceProjectBinding(ProjectID("shared.x"), workspace, project, "Team", "Launch",
                                         SharedWorkspaceRole::member, cursor, ProjectBoardMode::collective);
}

// Leaving the binding unset is what makes the project local.
Input localInput() {
    Input input;
    input.now = now;
    // The noun ends up in shown text, such as "On this computer" and "Personal · this computer",
    // so changing it changes those expectations.
    input.deviceNoun = "computer";
    return input;
}

// Adds just the binding. With no server latest, cached count or status record, a test sees the
// defaults for whatever it doesn't set itself.
Input sharedInput(std::int64_t cursor = 40) {
    Input input = localInput();
    input.binding = binding(cursor);
    return input;
}

std::vector<std::string> labels(const std::vector<SyncStatusRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.label);
    return out;
}

// A row shown at once or under "Details".
const SyncStatusRow& row(const SyncStatusPanelProjection& panel, std::string_view label) {
    // The result refers into the panel passed in. With a temporary panel it lasts until the end of
    // the full expression, long enough for one EXPECT but not for keeping in a reference.
    for (const auto* rows : {&panel.rows, &panel.details}) {
        for (const auto& r : *rows) {
            if (r.label == label) return r;
        }
    }
    // A fatal gtest assertion needs a function returning void, so a non-fatal failure is recorded
    // here and an empty row is returned.
    ADD_FAILURE() << "no row " << label;
    // Static so that the returned reference stays valid after the call.
    static const SyncStatusRow missing;
    return missing;
}

TEST(SyncStatusPanelPresentation, ALocalProjectShowsWhereItsHistoryLies) {
    Input input = localInput();
    input.localEventLogPath = "/data/projects/p/workspace-events.json";
    input.localEventCount = 318;
    const auto panel = SyncStatusPanelPresentation::project(input);
    EXPECT_EQ(panel.freshnessText, "On this computer");
    EXPECT_EQ(panel.freshnessTone, DovedeColor::inkFaint);
    // Comparing whole rows in one vector fixes order, label, value, flag and tone together, so a
    // row added or moved fails here.
    EXPECT_EQ(panel.rows,
              (std::vector<SyncStatusRow>{
                  {"Binding", "Personal \u00b7 this computer", false, Tone::normal},
                  {"Last successful refresh", "Never", false, Tone::normal},
                  {"Last refresh error", "None", false, Tone::normal},
                  {"Signed-in account", "Not signed in", false, Tone::normal},
                  {"You on this board", "\u2014", false, Tone::normal},
              }));
    // How the history is kept is under "Details".
    EXPECT_EQ(panel.details,
              (std::vector<SyncStatusRow>{
                  {"Local event log", "/data/projects/p/workspace-events.json", true, Tone::normal},
                  {"Local events", "318", true, Tone::normal},
                  {"Last skip reason", "None", false, Tone::normal},
              }));
    EXPECT_FALSE(panel.showsResync);
    EXPECT_EQ(panel.refreshLabel, "Refresh now");
    EXPECT_TRUE(panel.buttonsEnabled);

    // An unset path or count reads as a dash, not as an empty value or "0", which would claim a
    // known log with no events.
    const auto unknown = SyncStatusPanelPresentation::project(localInput());
    EXPECT_EQ(row(unknown, "Local event log").value, "\u2014");
    EXPECT_EQ(row(unknown, "Local events").value, "\u2014");
}

TEST(SyncStatusPanelPresentation, ASharedProjectShowsItsServerSide) {
    Input input = sharedInput(40);
    input.serverLatestSequence = 42;
    input.cachedEventCount = 40;
    input.accountEmail = "vee@example.com";
    input.viewerName = "Vee Martins";
    const auto panel = SyncStatusPanelPresentation::project(input);
    EXPECT_EQ(labels(panel.rows),
              (std::vector<std::string>{"Binding", "Workspace", "Server project", "Last successful refresh",
                                        "Last refresh error", "Signed-in account", "You on this board"}));
    EXPECT_EQ(labels(panel.details),
              (std::vector<std::string>{"Cached sequence", "Reported latest", "Cached events", "Last skip reason"}));
    EXPECT_EQ(row(panel, "Binding").value, "Shared");
    // Names where the person knows them, not identifiers.
    EXPECT_EQ(row(panel, "Workspace"), (SyncStatusRow{"Workspace", input.binding->workspaceName, false, Tone::normal}));
    EXPECT_EQ(row(panel, "Server project").value, input.binding->projectName);
    // Works on a copy, so the named panel above and its input keep their names. An empty name
    // falls back to the identifier, for the workspace and the project separately.
    Input unnamed = input;
    unnamed.binding->workspaceName.clear();
    unnamed.binding->projectName.clear();
    EXPECT_EQ(row(SyncStatusPanelPresentation::project(unnamed), "Workspace").value, "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(row(SyncStatusPanelPresentation::project(unnamed), "Server project").value,
              "0E984725-C51C-4BF4-9960-E1C80E27ABA0");
    EXPECT_EQ(row(panel, "Cached sequence").value, "40");
    EXPECT_EQ(row(panel, "Cached events").value, "40");
    EXPECT_EQ(row(panel, "Signed-in account").value, "vee@example.com");
    EXPECT_EQ(row(panel, "You on this board").value, "Vee Martins");
    // The cache is at 40 and the server at 42, yet no success has been recorded, so the line says
    // this rather than "Syncing…".
    EXPECT_EQ(panel.freshnessText, "Not synced yet");
    EXPECT_EQ(panel.freshnessTone, DovedeColor::inkFaint);
    EXPECT_TRUE(panel.showsResync);
}

TEST(SyncStatusPanelPresentation, TheReportedLatestIsCriticalOnlyWhenTheCacheIsBehind) {
    struct Case {
        std::int64_t cursor;
        std::optional<std::int64_t> latest;
        std::string value;
        Tone tone;
    };
    // Behind means strictly less: 40 against 42 is critical, while 42 and 43 are not. A cursor
    // past the reported latest counts as level, and without a report there is nothing to be
    // behind.
    const std::vector<Case> cases{
        {40, 42, "42", Tone::critical},
        {42, 42, "42", Tone::normal},
        {43, 42, "42", Tone::normal},
        {40, std::nullopt, "Unknown", Tone::normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + " over " + std::to_string(c.cursor));
        Input input = sharedInput(c.cursor);
        input.serverLatestSequence = c.latest;
        EXPECT_EQ(row(SyncStatusPanelPresentation::project(input), "Reported latest"),
                  (SyncStatusRow{"Reported latest", c.value, true, c.tone}));
    }
    // The cursor of 40 does not stand in for an event count that was not given.
    EXPECT_EQ(row(SyncStatusPanelPresentation::project(sharedInput()), "Cached events").value, "\u2014");
}

TEST(SyncStatusPanelPresentation, TheLastRecordsReadWithTheirAges) {
    Input input = sharedInput();
    // 720 seconds back gives "12m ago"; the error at 180 seconds gives "3m ago" and the skip at
    // 7200 seconds "2h ago".
    input.status.recordSuccess(now.addingSeconds(-12 * 60));
    input.status.recordError("The server could not be reached.", now.addingSeconds(-3 * 60), SyncRefreshErrorKind::network);
    input.status.recordSkip(SyncRefreshSkipReason::notShared, now.addingSeconds(-2 * 3600));
    const auto panel = SyncStatusPanelPresentation::project(input);
    EXPECT_EQ(row(panel, "Last successful refresh").value, "12m ago");
    EXPECT_EQ(row(panel, "Last refresh error"),
              (SyncStatusRow{"Last refresh error", "The server could not be reached. (3m ago)", false, Tone::critical}));
    EXPECT_EQ(row(panel, "Last skip reason").value, "This project is on this device only (2h ago)");
    // The error of kind network came after the last success, so the line reads as offline even
    // though a success is on record.
    EXPECT_EQ(panel.freshnessText, "Offline \u2014 retrying");
    EXPECT_EQ(panel.freshnessTone, DovedeColor::critical);
}

// "Offline" never sits beside "just now": while offline, a moment under a minute old is
// said as such; once up to date again, the chip's own "just now" returns.
TEST(SyncStatusPanelPresentation, OfflineIsNeverBesideJustNow) {
    Input input = sharedInput();
    // All three moments, 20, 5 and 0 seconds back, fall under a minute, the range where "just now"
    // could otherwise appear.
    input.status.recordSuccess(now.addingSeconds(-20));
    input.status.recordError("The server could not be reached.", now.addingSeconds(-5), SyncRefreshErrorKind::network);
    input.status.recordSkip(SyncRefreshSkipReason::notShared, now);
    const auto offline = SyncStatusPanelPresentation::project(input);
    EXPECT_EQ(offline.freshnessText, "Offline \u2014 retrying");
    // Both lists are joined because the skip reason, with an age of zero, sits under the details.
    std::vector<SyncStatusRow> every = offline.rows;
    every.insert(every.end(), offline.details.begin(), offline.details.end());
    for (const auto& shown : every) {
        SCOPED_TRACE(shown.label);
        EXPECT_EQ(shown.value.find("just now"), std::string::npos);
    }
    EXPECT_EQ(row(offline, "Last successful refresh").value, "under a minute ago");
    EXPECT_EQ(row(offline, "Last refresh error").value, "The server could not be reached. (under a minute ago)");

    // Recorded on the same status after the error, this newer success ends the offline state and
    // brings the short wording back.
    input.status.recordSuccess(now);
    const auto upToDate = SyncStatusPanelPresentation::project(input);
    EXPECT_EQ(upToDate.freshnessText, "Updated just now");
    EXPECT_EQ(row(upToDate, "Last successful refresh").value, "just now");
}

// A board the server's listing shows to be behind is never said to be up to date, however
// recent the last success: a member who has just joined has an empty board until its load
// ends.
TEST(SyncStatusPanelPresentation, ABoardKnownToBeBehindIsNeverUpdated) {
    struct Case {
        const char* name;
        std::int64_t cursor;
        std::optional<std::int64_t> latest;
        std::string text;
    };
    const std::vector<Case> cases{
        {"joined, nothing taken in yet", 0, 4, "Syncing\u2026"},
        {"behind by one", 41, 42, "Syncing\u2026"},
        {"level", 42, 42, "Updated just now"},
        {"ahead of an older listing", 43, 42, "Updated just now"},
        {"no listing", 0, std::nullopt, "Updated just now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input input = sharedInput(c.cursor);
        input.serverLatestSequence = c.latest;
        // With the success at the present instant, the sequences alone decide between the two
        // texts: 41 against 42 is still syncing, 42 against 42 is updated.
        input.status.recordSuccess(now);
        EXPECT_EQ(SyncStatusPanelPresentation::project(input).freshnessText, c.text);
        // The chip built directly from the status must agree with the panel. The optional is
        // tested before it is dereferenced, so a case without a listing passes false for being
        // behind.
        EXPECT_EQ(SyncCopy::freshnessChip(input.status.freshnessPhase(false, true, c.latest && c.cursor < *c.latest), now),
                  c.text);
    }
}

TEST(SyncStatusPanelPresentation, WhileWorkingTheButtonsWaitAndTheLineSaysSyncing) {
    // Work in progress changes the button label and disables the buttons for both kinds of
    // project, but a local one keeps its own freshness line and faint tone, having no server to
    // sync with.
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        Input input = shared ? sharedInput() : localInput();
        input.isWorking = true;
        const auto panel = SyncStatusPanelPresentation::project(input);
        EXPECT_EQ(panel.refreshLabel, "Syncing\u2026");
        EXPECT_FALSE(panel.buttonsEnabled);
        EXPECT_EQ(panel.freshnessText, shared ? "Syncing\u2026" : "On this computer");
        EXPECT_EQ(panel.freshnessTone, shared ? DovedeColor::info : DovedeColor::inkFaint);
    }
    // With no work under way and no server latest to be behind, a success at this instant gives
    // the positive tone.
    Input upToDate = sharedInput();
    upToDate.status.recordSuccess(now);
    EXPECT_EQ(SyncStatusPanelPresentation::project(upToDate).freshnessText, "Updated just now");
    EXPECT_EQ(SyncStatusPanelPresentation::project(upToDate).freshnessTone, DovedeColor::positive);
}

}  // namespace sync_status_panel_presentation_tests
}  // namespace dovede

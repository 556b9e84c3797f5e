// Declared periods become one away note per person: current first, else the soonest coming
// within the window.
#include <gtest/gtest.h>

#include "core/projections/timeaway/MomentumAwayNotes.hpp"
#include "core/projections/timeaway/TimeAwayPolicy.hpp"

namespace dovede {
namespace momentum_away_notes_tests {

using K = AvailabilityKind;
using M = AvailabilityMode;

// Both days belong to the period; to is the last day away, not the day back.
DeclaredAbsence period(CalendarDay from, CalendarDay to, K kind = K::holiday, M mode = M::unavailable) {
    return {kind, mode, from, to};
}

// The flag in a note says whether the period is current, and it decides what the date means: the
// last day away for a current period, the first day away for a coming one. The window reaches 14
// days ahead, so from 1 March a start on the 15th gives a note and one on the 16th does not.
TEST(MomentumAwayNotes, ANoteIsTheCurrentPeriodElseTheSoonestWithinTheWindow) {
    struct Case {
        const char* name;
        std::vector<DeclaredAbsence> periods;
        CalendarDay today;
        std::optional<MomentumAwayNote> note;
    };
    const CalendarDay march1{2027, 3, 1};
    // Rows with two periods put list order against the rule. A current period beats a coming one
    // listed before it, and an earlier start beats a later one listed first. Only a tie falls back
    // to list order: two starts on 4 March, or two periods that both cover today.
    const std::vector<Case> cases = {
        {"nothing declared", {}, march1, std::nullopt},
        {"last day away is still away", {period({2027, 3, 1}, {2027, 3, 5})}, {2027, 3, 5},
         MomentumAwayNote{K::holiday, M::unavailable, true, {2027, 3, 5}}},
        {"the day after is back", {period({2027, 3, 1}, {2027, 3, 5})}, {2027, 3, 6}, std::nullopt},
        {"starting today is current", {period({2027, 3, 1}, {2027, 3, 9})}, march1,
         MomentumAwayNote{K::holiday, M::unavailable, true, {2027, 3, 9}}},
        {"starting on the window's last day", {period({2027, 3, 15}, {2027, 3, 20})}, march1,
         MomentumAwayNote{K::holiday, M::unavailable, false, {2027, 3, 15}}},
        {"starting a day beyond the window", {period({2027, 3, 16}, {2027, 3, 20})}, march1, std::nullopt},
        {"current wins over an earlier-listed coming one",
         {period({2027, 3, 2}, {2027, 3, 4}, K::conference, M::limited), period({2027, 2, 20}, {2027, 3, 1})}, march1,
         MomentumAwayNote{K::holiday, M::unavailable, true, {2027, 3, 1}}},
        {"earliest coming start wins whatever the order",
         {period({2027, 3, 10}, {2027, 3, 12}), period({2027, 3, 4}, {2027, 3, 5}, K::workTravel, M::limited)},
         march1, MomentumAwayNote{K::workTravel, M::limited, false, {2027, 3, 4}}},
        {"equal starts: the first listed",
         {period({2027, 3, 4}, {2027, 3, 5}, K::conference, M::limited), period({2027, 3, 4}, {2027, 3, 9})}, march1,
         MomentumAwayNote{K::conference, M::limited, false, {2027, 3, 4}}},
        {"overlapping current periods: the first listed",
         {period({2027, 2, 27}, {2027, 3, 2}, K::unavailable), period({2027, 3, 1}, {2027, 3, 9})}, march1,
         MomentumAwayNote{K::unavailable, M::unavailable, true, {2027, 3, 2}}},
        {"past periods are ignored", {period({2027, 2, 1}, {2027, 2, 28})}, march1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MomentumAwayNotes::note(c.periods, c.today), c.note);
    }
}

TEST(MomentumAwayNotes, TheRosterGivesOneNotePerLinkedPerson) {
    // The two ids are random because the notes must not depend on them. Without a person the entry
    // keeps an empty personID, which stands for a member not linked to anybody.
    auto entry = [](std::optional<std::string> person, CalendarDay from, CalendarDay to) {
        WorkspaceAvailabilityEntry out{UUID::random(), UUID::random(), K::holiday, M::unavailable, from, to,
                                       std::nullopt, std::nullopt, "x@example.com"};
        if (person) out.personID = PersonID(*person);
        return out;
    };
    const CalendarDay today{2027, 3, 1};
    // Ann's current period comes after her coming one, so keeping the first entry per person would
    // give the wrong note. The unlinked entry covers today yet has no person to file it under, and
    // bo starts 31 days ahead, beyond the window.
    const std::vector<WorkspaceAvailabilityEntry> roster = {
        entry("ann", {2027, 3, 10}, {2027, 3, 12}),
        entry(std::nullopt, {2027, 2, 25}, {2027, 3, 5}),
        entry("ann", {2027, 2, 28}, {2027, 3, 2}),
        entry("bo", {2027, 4, 1}, {2027, 4, 5}),
        entry("cy", {2027, 3, 3}, {2027, 3, 3}),
    };
    const auto notes = MomentumAwayNotes::notes(roster, today);
    const std::unordered_map<PersonID, MomentumAwayNote> expected = {
        {PersonID("ann"), {K::holiday, M::unavailable, true, {2027, 3, 2}}},
        {PersonID("cy"), {K::holiday, M::unavailable, false, {2027, 3, 3}}},
    };
    // Comparing whole maps also proves that bo and the unlinked entry are absent, not merely that
    // ann and cy are right.
    EXPECT_EQ(notes, expected);
    EXPECT_TRUE(MomentumAwayNotes::notes({}, today).empty());

    // The user's own note comes from declarations instead of roster entries but follows the same
    // rule: a start tomorrow is coming, so the note carries 2 March, the first day.
    const PersonAvailabilityDeclaration tomorrow{UUID::random(), UUID::random(), K::holiday, M::unavailable,
                                                 {2027, 3, 2}, {2027, 3, 4}, Instant{}, Instant{}};
    EXPECT_EQ(MomentumAwayNotes::selfNote({tomorrow}, today),
              (MomentumAwayNote{K::holiday, M::unavailable, false, {2027, 3, 2}}));
}

TEST(TimeAwayPolicy, DeclarationsListSoonestFirstThenByTheirIdsText) {
    // The same day serves as start and end, so these declarations differ in start day and id text
    // only.
    auto declaration = [](const char* id, CalendarDay from) {
        return PersonAvailabilityDeclaration{*UUID::parse(id), UUID::random(), K::holiday, M::unavailable, from, from,
                                             Instant{}, Instant{}};
    };
    const auto b = declaration("0000000b-0000-4000-8000-000000000000", {2027, 3, 4});
    const auto a = declaration("0000000a-0000-4000-8000-000000000000", {2027, 3, 4});
    const auto early = declaration("ffffffff-0000-4000-8000-000000000000", {2027, 3, 1});
    const auto late = declaration("00000000-0000-4000-8000-000000000000", {2028, 1, 1});
    // The ids run against the days: the latest period has the lowest id and the earliest the
    // highest, so sorting by id first would fail. b is passed before a on the same day, so merely
    // keeping the input order on ties would fail as well.
    EXPECT_EQ(TimeAwayPolicy::soonestFirst({late, b, a, early}), (std::vector{early, a, b, late}));
}

// Unavailable and failed are separate states: a 404 is read as a server without the feature and
// gets a fixed sentence, while a 500 or a transport error counts as a failure and keeps its own
// text.
TEST(TimeAwayPolicy, OnlyA404OnAListMeansTheServerHasNoTimeAway) {
    EXPECT_EQ(TimeAwayPolicy::loadStateAfter(SharedWorkspaceAPIError::server(404, "Not found.")),
              AvailabilityLoadState::unavailable("Time away isn't available on this server yet."));
    // The server's text is wrapped in U+2068 and U+2069, the Unicode isolate marks, which keep its
    // writing direction from disturbing the text around it.
    EXPECT_EQ(TimeAwayPolicy::loadStateAfter(SharedWorkspaceAPIError::server(500, "The server failed.")),
              AvailabilityLoadState::failed("\u2068The server failed.\u2069"));
    const auto transport = SharedWorkspaceAPIError::transport("offline");
    // The expected text is taken from the error itself, so this checks that the description is
    // passed on unchanged, not how it is worded.
    EXPECT_EQ(TimeAwayPolicy::loadStateAfter(transport), AvailabilityLoadState::failed(*transport.errorDescription()));
}

}  // namespace momentum_away_notes_tests
}  // namespace dovede

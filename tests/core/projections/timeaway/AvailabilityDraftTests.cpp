// The draft of a period of time away: its reason rule, its two day rules and the
// validation sentences in the order the user is told them.
#include <gtest/gtest.h>

#include "core/projections/timeaway/AvailabilityDraft.hpp"

namespace dovede {
namespace availability_draft_tests {

using K = AvailabilityKind;
using M = AvailabilityMode;
using P = AvailabilityDraftProblem::Kind;

// Both texts are dereferenced straight after parsing, during static initialisation and before a
// test runs, so each has to be a well-formed UUID.
const UUID first = *UUID::parse("00000000-0000-4000-8000-000000000001");
const UUID second = *UUID::parse("00000000-0000-4000-8000-000000000002");

// endsOn is the last day away and counts as part of the period. One id fills both leading fields,
// which is enough because the tests tell declarations apart by id alone. Kind and mode are
// placeholders that a test may overwrite.
PersonAvailabilityDeclaration declared(const UUID& id, CalendarDay startsOn, CalendarDay endsOn) {
    return {id, id, K::holiday, M::unavailable, startsOn, endsOn, Instant{}, Instant{}};
}

// The last day here is the first full day back, one past the end that declared() takes: away 1
// February and back 3 February covers the 1st and 2nd. Leaving editing empty makes a new draft,
// not a change to a stored declaration.
AvailabilityDraft draft(std::optional<K> kind, M mode, CalendarDay away, CalendarDay back,
                        std::optional<UUID> editing = std::nullopt) {
    return {editing, kind, mode, away, back};
}

// Several rows break more than one rule at once to pin which is told first. A missing reason and
// the unavailable-but-limited clash both come before the day order, and the day order comes before
// the comparison with today.
TEST(AvailabilityDraft, RefusesWithTheFirstProblemInOrder) {
    const CalendarDay today{2027, 1, 10};
    // The two periods share 3 to 5 February, so a draft on those days meets both and list order
    // decides which is reported. A draft for 4 February alone must name the first.
    const std::vector<PersonAvailabilityDeclaration> existing = {
        declared(first, {2027, 2, 1}, {2027, 2, 5}),
        declared(second, {2027, 2, 3}, {2027, 2, 9}),
    };
    // An empty problem means the draft is accepted. The overlapping id is filled in only for rows
    // that expect an overlap, where it says which declaration must be named.
    struct Case {
        const char* name;
        AvailabilityDraft draft;
        std::optional<P> problem;
        std::optional<UUID> overlapping = std::nullopt;
    };
    // Days are counted from the first day away up to, but not including, the day back. From 1
    // March 2028 to 2 March 2029 is 366 days and passes; one day more is refused. By the same
    // counting, back on 1 February ends the absence on 31 January, clear of the period starting
    // that day.
    const std::vector<Case> cases = {
        {"fresh draft", AvailabilityDraft::fresh(today), P::chooseReason},
        {"no reason beats every other problem", draft(std::nullopt, M::limited, {2027, 1, 5}, {2027, 1, 5}),
         P::chooseReason},
        {"unavailable but limited", draft(K::unavailable, M::limited, {2027, 1, 5}, {2027, 1, 5}), P::contradiction},
        {"holiday may be limited", draft(K::holiday, M::limited, {2027, 1, 20}, {2027, 1, 21}), std::nullopt},
        {"back on the day away, even in the past", draft(K::holiday, M::unavailable, {2027, 1, 5}, {2027, 1, 5}),
         P::backNotAfterAway},
        // After the declarations below, so that only the length decides.
        {"366 days away pass", draft(K::holiday, M::unavailable, {2028, 3, 1}, {2029, 3, 2}), std::nullopt},
        {"367 days away are too long", draft(K::holiday, M::unavailable, {2028, 3, 1}, {2029, 3, 3}), P::tooLong},
        {"back today", draft(K::holiday, M::unavailable, {2027, 1, 5}, today), P::backNotAfterToday},
        {"back tomorrow, away since last week", draft(K::holiday, M::unavailable, {2027, 1, 5}, {2027, 1, 11}),
         std::nullopt},
        {"shares the last day of a declaration", draft(K::holiday, M::unavailable, {2027, 2, 5}, {2027, 2, 6}),
         P::overlaps, first},
        {"back on the day a declaration starts", draft(K::holiday, M::unavailable, {2027, 1, 25}, {2027, 2, 1}),
         std::nullopt},
        {"overlapping two: the first listed", draft(K::holiday, M::unavailable, {2027, 2, 4}, {2027, 2, 5}),
         P::overlaps, first},
        {"editing does not collide with itself",
         draft(K::holiday, M::unavailable, {2027, 2, 1}, {2027, 2, 3}, first), std::nullopt},
        {"editing still collides with another",
         draft(K::holiday, M::unavailable, {2027, 2, 1}, {2027, 2, 4}, first), P::overlaps, second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = c.draft.validatedRequest(today, existing);
        // validatedRequest() and problem() get the same inputs and have to agree: a request comes
        // back exactly when no problem is reported.
        EXPECT_EQ(result.has_value(), !c.problem);
        const auto problem = c.draft.problem(today, existing);
        ASSERT_EQ(problem.has_value(), c.problem.has_value());
        if (c.problem) {
            EXPECT_EQ(problem->kind, *c.problem);
            // Presence is compared in both directions, so a problem other than an overlap must not
            // carry a declaration.
            EXPECT_EQ(problem->overlapping.has_value(), c.overlapping.has_value());
            if (c.overlapping) {
                EXPECT_EQ(problem->overlapping->id, *c.overlapping);
            }
        } else {
            // The request ends on the last day away, not the day back: away 20 January and back 21
            // January is sent as 20 to 20 January.
            EXPECT_EQ(*result, (AvailabilityDeclarationRequest{*c.draft.kind, c.draft.availability,
                                                               c.draft.firstDayAway, c.draft.lastDayAway()}));
        }
    }
}

TEST(AvailabilityDraft, ProblemsCarryTheirSentences) {
    const std::pair<P, const char*> sentences[] = {
        {P::chooseReason, "Choose a reason."},
        {P::contradiction, "Unavailable must use unavailable availability."},
        {P::backNotAfterAway, "First full day back must be after the first day away."},
        {P::tooLong, "An absence can be at most 366 days."},
        {P::backNotAfterToday, "First full day back must be after today."},
        {P::overlaps, "That overlaps an absence you already declared."},
    };
    for (const auto& [kind, sentence] : sentences) {
        // The overlapping declaration is left empty even for the overlap kind, so each sentence
        // has to come from the kind alone.
        EXPECT_EQ((AvailabilityDraftProblem{kind, std::nullopt}.message()), sentence);
    }
}

// Conference and work travel bring limited, while holiday and unavailable bring unavailable.
// Choosing a reason overwrites the mode only if the reason differs from the current one.
TEST(AvailabilityDraft, ChoosingAReasonBringsItsReachabilityOnlyWhenItChanges) {
    AvailabilityDraft d = AvailabilityDraft::fresh({2027, 1, 1});
    EXPECT_EQ(d.availability, M::unavailable);
    d.choose(K::conference);
    EXPECT_EQ(d.availability, M::limited);
    // Sets the mode by hand against the reason's default. Were choose() to apply the default on
    // each call, picking conference again would turn it back to limited.
    d.availability = M::unavailable;
    d.choose(K::conference);
    EXPECT_EQ(d.availability, M::unavailable) << "the same reason keeps what the user chose";
    d.choose(K::holiday);
    EXPECT_EQ(d.availability, M::unavailable);
    d.choose(K::workTravel);
    EXPECT_EQ(d.availability, M::limited);
    // Moving from limited to this reason has to reset the mode too, or the draft would land in the
    // contradiction that validation refuses.
    d.choose(K::unavailable);
    EXPECT_EQ(d.availability, M::unavailable);
    EXPECT_EQ(d.kind, K::unavailable);
}

// The day just picked is kept and the other one gives way, by the least that restores the order.
// Picking 10 March as first day moves the day back to 11 March; picking 1 March as day back moves
// the first day to 28 February. If the order already holds, the other day stays.
TEST(AvailabilityDraft, TheDayRulesKeepTheFirstDayAwayBeforeTheDayBack) {
    struct Case {
        const char* name;
        bool pickFirstDay;
        CalendarDay picked;
        CalendarDay away;
        CalendarDay back;
    };
    // Starting from 2026-03-05 to 2026-03-10.
    const Case cases[] = {
        {"first day after the day back", true, {2026, 3, 12}, {2026, 3, 12}, {2026, 3, 13}},
        {"first day on the day back", true, {2026, 3, 10}, {2026, 3, 10}, {2026, 3, 11}},
        {"first day before the day back", true, {2026, 3, 9}, {2026, 3, 9}, {2026, 3, 10}},
        {"day back on the first day", false, {2026, 3, 5}, {2026, 3, 4}, {2026, 3, 5}},
        {"day back before the first day", false, {2026, 3, 1}, {2026, 2, 28}, {2026, 3, 1}},
        {"day back later", false, {2026, 3, 20}, {2026, 3, 5}, {2026, 3, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new draft, because the setters change it in place.
        AvailabilityDraft d = draft(K::holiday, M::unavailable, {2026, 3, 5}, {2026, 3, 10});
        if (c.pickFirstDay) {
            d.setFirstDayAway(c.picked);
        } else {
            d.setFirstFullDayBack(c.picked);
        }
        EXPECT_EQ(d.firstDayAway, c.away);
        EXPECT_EQ(d.firstFullDayBack, c.back);
    }
}

TEST(AvailabilityDraft, EditingOpensTheDeclarationWithItsDayBack) {
    // Ends on 31 December so that adding a day for the day back must cross into the next year.
    // Kind and mode are changed from the helper's values to show that the draft takes them from
    // the declaration.
    auto declaration = declared(first, {2026, 12, 28}, {2026, 12, 31});
    declaration.kind = K::conference;
    declaration.availability = M::limited;
    const auto d = AvailabilityDraft::editing(declaration);
    EXPECT_TRUE(d.isEditing());
    EXPECT_EQ(d.firstFullDayBack, (CalendarDay{2027, 1, 1}));
    EXPECT_EQ(d.lastDayAway(), declaration.endsOn);
    EXPECT_EQ(d.coveredDays(), (std::pair{CalendarDay{2026, 12, 28}, CalendarDay{2026, 12, 31}}));
    EXPECT_EQ(d.request(), (AvailabilityDeclarationRequest{K::conference, M::limited, {2026, 12, 28}, {2026, 12, 31}}));

    const auto fresh = AvailabilityDraft::fresh({2026, 12, 31});
    EXPECT_FALSE(fresh.isEditing());
    EXPECT_EQ(fresh.firstFullDayBack, (CalendarDay{2027, 1, 1}));
    // A fresh draft has valid days but no reason yet, so there is nothing to send.
    EXPECT_EQ(fresh.request(), std::nullopt);
    // Equal days leave no day away, so the range is empty rather than reversed.
    EXPECT_EQ(draft(K::holiday, M::unavailable, {2026, 3, 5}, {2026, 3, 5}).coveredDays(), std::nullopt);
}

}  // namespace availability_draft_tests
}  // namespace dovede

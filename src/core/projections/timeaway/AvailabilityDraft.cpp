/*
 * Turns the form's pair of days, first day away and first full day back, into a request whose
 * range ends on the last day away, one day before the return. A draft starts in fresh or editing
 * and is changed through choose and the two day setters, which push the other day along when the
 * pair would fall out of order. validatedRequest then checks it against today and the existing
 * declarations. problem runs that same check and keeps only its error, so the message shown and
 * the decision to send cannot disagree.
 */
#include "core/projections/timeaway/AvailabilityDraft.hpp"

#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede {

std::string AvailabilityDraftProblem::message() const {
    switch (kind) {
        case Kind::chooseReason: return "Choose a reason.";
        case Kind::contradiction: return "Unavailable must use unavailable availability.";
        case Kind::backNotAfterAway: return "First full day back must be after the first day away.";
        case Kind::tooLong: return AvailabilityCopy::tooLongLine(AvailabilityDraft::maximumSpanDays);
        case Kind::backNotAfterToday: return "First full day back must be after today.";
        case Kind::overlaps: return "That overlaps an absence you already declared.";
    }
    return {};
}

AvailabilityDraft AvailabilityDraft::fresh(const CalendarDay& today) {
    return {std::nullopt, std::nullopt, AvailabilityMode::unavailable, today, today.adding(1)};
}

AvailabilityDraft AvailabilityDraft::editing(const PersonAvailabilityDeclaration& declaration) {
    // The stored end is inclusive: a declaration from 3 to 5 March opens with 6 March as the day
    // back, and lastDayAway takes the day off again.
    return {declaration.id, declaration.kind, declaration.availability, declaration.startsOn,
            declaration.endsOn.adding(1)};
}

std::optional<std::pair<CalendarDay, CalendarDay>> AvailabilityDraft::coveredDays() const {
    const CalendarDay last = lastDayAway();
    if (last < firstDayAway) return std::nullopt;
    return std::pair{firstDayAway, last};
}

std::optional<AvailabilityDeclarationRequest> AvailabilityDraft::request() const {
    if (!kind) return std::nullopt;
    return AvailabilityDeclarationRequest{*kind, availability, firstDayAway, lastDayAway()};
}

void AvailabilityDraft::choose(AvailabilityKind reason) {
    if (kind == reason) return;
    kind = reason;
    availability = defaultMode(reason);
}

void AvailabilityDraft::setFirstDayAway(const CalendarDay& day) {
    firstDayAway = day;
    // Equal days count as out of order too: moving the first day to the 10th while the return is
    // the 10th makes the return the 11th.
    if (!(day < firstFullDayBack)) firstFullDayBack = day.adding(1);
}

void AvailabilityDraft::setFirstFullDayBack(const CalendarDay& day) {
    firstFullDayBack = day;
    if (!(firstDayAway < day)) firstDayAway = day.adding(-1);
}

std::expected<AvailabilityDeclarationRequest, AvailabilityDraftProblem> AvailabilityDraft::validatedRequest(
    const CalendarDay& today, const std::vector<PersonAvailabilityDeclaration>& existing) const {
    using Kind = AvailabilityDraftProblem::Kind;
    const auto refuse = [](Kind problem) { return std::unexpected(AvailabilityDraftProblem{problem, std::nullopt}); };
    if (!kind) return refuse(Kind::chooseReason);
    if (*kind == AvailabilityKind::unavailable && availability == AvailabilityMode::limited) {
        return refuse(Kind::contradiction);
    }
    if (!(firstDayAway < firstFullDayBack)) return refuse(Kind::backNotAfterAway);
    // The day back is not itself a day away, so this difference is the number of days away;
    // exactly 366 passes.
    if (firstDayAway.daysUntil(firstFullDayBack) > maximumSpanDays) return refuse(Kind::tooLong);
    // A first day in the past is accepted as long as the last day away is today or later.
    if (!(today < firstFullDayBack)) return refuse(Kind::backNotAfterToday);
    for (const auto& declaration : existing) {
        // Without this skip, the saved version of the period being edited would collide with its
        // own draft.
        if (editingID && declaration.id == *editingID) continue;
        // An absence from 3 to 5 March collides with a draft starting on the 5th but not on the
        // 6th; one starting on the draft's day back does not collide.
        if (!(declaration.endsOn < firstDayAway) && declaration.startsOn < firstFullDayBack) {
            return std::unexpected(AvailabilityDraftProblem{Kind::overlaps, declaration});
        }
    }
    return AvailabilityDeclarationRequest{*kind, availability, firstDayAway, lastDayAway()};
}

std::optional<AvailabilityDraftProblem> AvailabilityDraft::problem(
    const CalendarDay& today, const std::vector<PersonAvailabilityDeclaration>& existing) const {
    auto result = validatedRequest(today, existing);
    if (result) return std::nullopt;
    return result.error();
}

}  // namespace dovede

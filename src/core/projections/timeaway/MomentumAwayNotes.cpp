/*
 * Reduces a list of absences to at most one note by passing over it twice, first for a period
 * under way and then for the nearest coming one. The roster's entries, grouped by person, and the
 * viewer's own declarations are both converted to DeclaredAbsence first, so the same rule in note
 * decides for both.
 */
#include "core/projections/timeaway/MomentumAwayNotes.hpp"

namespace dovede::MomentumAwayNotes {

std::optional<MomentumAwayNote> note(const std::vector<DeclaredAbsence>& periods, const CalendarDay& today,
                                     int windowDays) {
    for (const auto& period : periods) {
        if (!(today < period.startsOn) && !(period.endsOn < today)) {
            // The day carried is the end for a period under way, but the start for a coming one
            // below.
            return MomentumAwayNote{period.kind, period.availability, true, period.endsOn};
        }
    }
    const CalendarDay horizon = today.adding(windowDays);
    const DeclaredAbsence* soonest = nullptr;
    for (const auto& period : periods) {
        // With today the 1st and a window of 14, a start on the 15th is kept and one on the 16th
        // is skipped.
        if (!(today < period.startsOn) || horizon < period.startsOn) continue;
        if (!soonest || period.startsOn < soonest->startsOn) soonest = &period;
    }
    if (!soonest) return std::nullopt;
    return MomentumAwayNote{soonest->kind, soonest->availability, false, soonest->startsOn};
}

std::unordered_map<PersonID, MomentumAwayNote> notes(const std::vector<WorkspaceAvailabilityEntry>& entries,
                                                     const CalendarDay& today, int windowDays) {
    std::unordered_map<PersonID, std::vector<DeclaredAbsence>> byPerson;
    for (const auto& entry : entries) {
        if (entry.personID) byPerson[*entry.personID].push_back(DeclaredAbsence::of(entry));
    }
    std::unordered_map<PersonID, MomentumAwayNote> out;
    for (const auto& [person, periods] : byPerson) {
        // A person whose periods are all over or too far ahead gets no key in the map, rather than
        // an empty note.
        if (auto found = note(periods, today, windowDays)) out.emplace(person, *found);
    }
    return out;
}

std::optional<MomentumAwayNote> selfNote(const std::vector<PersonAvailabilityDeclaration>& declarations,
                                         const CalendarDay& today, int windowDays) {
    std::vector<DeclaredAbsence> periods;
    periods.reserve(declarations.size());
    for (const auto& declaration : declarations) periods.push_back(DeclaredAbsence::of(declaration));
    return note(periods, today, windowDays);
}

}  // namespace dovede::MomentumAwayNotes

#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/timeaway/DeclaredAbsence.hpp"
#include "core/models/timeaway/MomentumAwayNote.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntry.hpp"

// Declared periods become one short away note per person: the period under way today, else
// the soonest one starting within the window.
namespace dovede::MomentumAwayNotes {

// Days after today within which a coming absence is announced.
inline constexpr int upcomingWindowDays = 14;

// The note of a list of periods: the first that covers today (both ends inclusive) wins;
// otherwise the earliest start after today and not after today + window, the first listed
// among equal starts; otherwise none.
std::optional<MomentumAwayNote> note(const std::vector<DeclaredAbsence>& periods, const CalendarDay& today,
                                     int windowDays = upcomingWindowDays);

// One note per person of the roster; entries without a person take no part.
std::unordered_map<PersonID, MomentumAwayNote> notes(const std::vector<WorkspaceAvailabilityEntry>& entries,
                                                     const CalendarDay& today, int windowDays = upcomingWindowDays);

// The viewer's own note from their declarations.
std::optional<MomentumAwayNote> selfNote(const std::vector<PersonAvailabilityDeclaration>& declarations,
                                         const CalendarDay& today, int windowDays = upcomingWindowDays);

}  // namespace dovede::MomentumAwayNotes

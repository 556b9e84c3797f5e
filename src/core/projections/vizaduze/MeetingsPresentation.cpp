/*
 * Words a meeting's start and length, and reads from the governed projection whether the section
 * is closed.
 */
#include "core/projections/vizaduze/MeetingsPresentation.hpp"

#include "core/support/time/ZonedCalendar.hpp"

namespace dovede::MeetingsPresentation {

std::string startLabel(Instant startsAt, const ZonedCalendar& calendar) {
    return calendar.formatSkeleton(startsAt, "EEEdMMMyjmm");
}

bool isClosedByGovernedMomentum(const std::optional<MomentumGovernedProjection>& governed) {
    // The presence test must come first: without a projection there is no surface set to look in,
    // and the section stays open.
    return governed && governed->secondarySurfaces.contains(MomentumSecondarySurface::meetingTriage);
}

std::string durationLabel(std::int64_t minutes) { return std::to_string(minutes) + " min"; }

}  // namespace dovede::MeetingsPresentation

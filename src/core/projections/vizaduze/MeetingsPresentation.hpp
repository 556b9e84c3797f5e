#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/worldmodel/governed/MomentumGovernedProjection.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {
class ZonedCalendar;
}

// The wording of the Meetings section: its header, its empty state and each meeting's
// facts line.
namespace dovede::MeetingsPresentation {

inline constexpr std::string_view title = "Meetings";
inline constexpr std::string_view detail = "When each meeting is, how long it runs, and the linked tasks you can see.";
inline constexpr std::string_view emptyTitle = "No meetings yet";
// Only what really puts a meeting here: a meeting recorded in the project.
inline constexpr std::string_view emptyDetail =
    "Meetings recorded in this project appear here with their time and linked tasks.";

// Whether the governed momentum projection keeps the section closed: only a projection
// that is given and lists the meeting triage surface does; the list shows otherwise.
bool isClosedByGovernedMomentum(const std::optional<MomentumGovernedProjection>& governed);
// The closed section's header detail and its card: the gate's own title and sentence.
inline constexpr std::string_view closedTitle = surfaceTitle(MomentumSecondarySurfaceState::gatedMissingWorldModelContract);
inline constexpr std::string_view closedDetail =
    surfaceDetail(MomentumSecondarySurfaceState::gatedMissingWorldModelContract);

// The start as weekday, day, month, year, hour and minute, arranged by the locale, in the
// calendar's zone.
std::string startLabel(Instant startsAt, const ZonedCalendar& calendar);
// "0 min", "150 min": never turned into hours.
std::string durationLabel(std::int64_t minutes);

}  // namespace dovede::MeetingsPresentation

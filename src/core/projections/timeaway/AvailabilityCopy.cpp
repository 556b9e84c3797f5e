/*
 * Builds longer wordings out of shorter ones: month and day pieces go into day and range labels,
 * and a reason's phrase grows into a note line and then the viewer's banner. The caller passes in
 * today's date, so no clock is read and the functions keep no state.
 */
#include "core/projections/timeaway/AvailabilityCopy.hpp"

#include <algorithm>
#include <cstdint>

#include "core/models/availability/CalendarMonth.hpp"

namespace dovede::AvailabilityCopy {

namespace {

std::string monthName(const CalendarDay& day) {
    // Month 1 maps to index 0; month 0 is clamped to January and month 13 to December.
    const std::int64_t index = std::clamp<std::int64_t>(day.month - 1, 0, 11);
    return std::string(monthAbbreviations[static_cast<std::size_t>(index)]);
}

// Carries its own leading space, so callers append it directly and nothing stray is left when the
// years match.
std::string yearSuffix(const CalendarDay& day, const CalendarDay& today) {
    return day.year == today.year ? std::string() : " " + std::to_string(day.year);
}

}  // namespace

std::string noteDayLabel(const CalendarDay& day) { return std::to_string(day.day) + " " + monthName(day); }

std::string dayLabel(const CalendarDay& day, const CalendarDay& today) {
    return noteDayLabel(day) + yearSuffix(day, today);
}

std::string fieldDayLabel(const CalendarDay& day) {
    const int index = std::clamp(day.weekday() - 1, 0, 6);
    return std::string(CalendarMonth::weekdayNames()[static_cast<std::size_t>(index)]) + " " + noteDayLabel(day) +
           " " + std::to_string(day.year);
}

std::string rangeLabel(const CalendarDay& from, const CalendarDay& to, const CalendarDay& today) {
    // Each end gets its own month and, where needed, year: 28 Dec 2025 to 3 Jan 2026, seen in
    // 2026, reads "28 Dec 2025 – 3 Jan".
    if (from.year != to.year || from.month != to.month) {
        return dayLabel(from, today) + " \u2013 " + dayLabel(to, today);
    }
    // Month and year are known to match here, so comparing day numbers is enough, and `from`
    // supplies both for the whole range below.
    if (from.day == to.day) return dayLabel(from, today);
    return std::to_string(from.day) + "\u2013" + std::to_string(to.day) + " " + monthName(from) +
           yearSuffix(from, today);
}

std::string declarationTitle(AvailabilityKind kind, AvailabilityMode availability) {
    std::string out(title(kind));
    if (availability == AvailabilityMode::limited) out += limitedSuffix;
    return out;
}

std::string_view phrase(AvailabilityKind kind, bool voicedAtViewer) {
    switch (kind) {
        case AvailabilityKind::holiday: return voicedAtViewer ? "You're on holiday" : "On holiday";
        case AvailabilityKind::conference: return voicedAtViewer ? "You're at a conference" : "At a conference";
        case AvailabilityKind::workTravel: return voicedAtViewer ? "You're travelling for work" : "Travelling for work";
        case AvailabilityKind::unavailable: return voicedAtViewer ? "You're unavailable" : "Unavailable";
    }
    // Reached only by a value outside the four kinds, which yields an empty phrase.
    return {};
}

// The boundary is worded without its year, whatever year it falls in. The limited suffix brings
// its own separator and comes after the date.
std::string noteLine(AvailabilityKind kind, AvailabilityMode availability, bool isCurrent, const CalendarDay& boundary,
                     bool voicedAtViewer) {
    std::string out(phrase(kind, voicedAtViewer));
    out += isCurrent ? " until " : " from ";
    out += noteDayLabel(boundary);
    if (availability == AvailabilityMode::limited) out += limitedSuffix;
    return out;
}

std::string noteLine(const MomentumAwayNote& note, bool voicedAtViewer) {
    return noteLine(note.kind, note.availability, note.isCurrent, note.boundary, voicedAtViewer);
}

std::string selfBannerLine(const MomentumAwayNote& note) {
    // The ending starts with the full stop that closes the note, so `noteLine` must not end with
    // one.
    return noteLine(note, true) + std::string(selfBannerEnding);
}

std::string tooLongLine(int maximumSpanDays) {
    return "An absence can be at most " + std::to_string(maximumSpanDays) + " days.";
}

}  // namespace dovede::AvailabilityCopy

#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/models/timeaway/MomentumAwayNote.hpp"

// Every user-facing text of time away, in fixed English whatever the user's locale: the
// fixed lines of the Away tab, its form, cards, calendar and notices, and the wording of
// reasons, days, ranges and away notes.
namespace dovede::AvailabilityCopy {

inline constexpr std::string_view tabTitle = "Your availability";
inline constexpr std::string_view sectionTitle = "Your availability";
inline constexpr std::string_view sectionDetail = "Tell colleagues when you're away, so a stalled task explains itself.";
inline constexpr std::string_view yourDeclarationsTitle = "Planned time away";
inline constexpr std::string_view emptyLine = "Nothing planned.";
inline constexpr std::string_view notLoadedLine = "Refresh to load your declarations.";
inline constexpr std::string_view refreshingLine = "Refreshing\u2026";
inline constexpr std::string_view refreshTitle = "Refresh";
inline constexpr std::string_view visibilityNotice = "Shared with your project colleagues and authorized managers.";
inline constexpr std::string_view visibilityDetail = "Managers are the owners of your teams.";
inline constexpr std::string_view signInLine = "Sign in to tell colleagues when you're away.";
inline constexpr std::string_view serverTooOldLine = "Time away isn't available on this server yet.";
inline constexpr std::string_view reasonLabel = "Reason";
inline constexpr std::string_view reasonPlaceholder = "Choose a reason";
inline constexpr std::string_view availabilityLabel = "Availability";
inline constexpr std::string_view firstDayAwayLabel = "First day away";
inline constexpr std::string_view firstFullDayBackLabel = "First full day back";
inline constexpr std::string_view firstFullDayBackHelpTitle = "About first full day back";
inline constexpr std::string_view firstFullDayBackHelp =
    "If you return partway through a day, choose your next full working day.";
inline constexpr std::string_view addTitle = "Add time away";
inline constexpr std::string_view editTitle = "Edit time away";
inline constexpr std::string_view saveTitle = "Save";
inline constexpr std::string_view saveChangesTitle = "Save changes";
inline constexpr std::string_view savingTitle = "Saving\u2026";
inline constexpr std::string_view cancelEditTitle = "Cancel edit";
inline constexpr std::string_view editActionTitle = "Edit";
inline constexpr std::string_view removeActionTitle = "Remove";
inline constexpr std::string_view cancelTitle = "Cancel";
inline constexpr std::string_view calendarTodayTitle = "Today";
inline constexpr std::string_view calendarTodayHelp = "Show this month";
inline constexpr std::string_view calendarPreviousMonthTitle = "Previous month";
inline constexpr std::string_view calendarNextMonthTitle = "Next month";
inline constexpr std::string_view calendarTodaySuffix = ", today";
inline constexpr std::string_view limitedSuffix = " \u00B7 limited availability";
inline constexpr std::string_view selfBannerEnding = ". Colleagues on this project can see this.";

inline constexpr std::array<std::string_view, 12> monthAbbreviations{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The day number and the month's abbreviation: "5 Jan". Out-of-range months are clamped
// to January or December.
std::string noteDayLabel(const CalendarDay& day);

// The note label, and the year when it is not today's: "5 Jan", "5 Jan 2028".
std::string dayLabel(const CalendarDay& day, const CalendarDay& today);

// The label of a day in the day field: "Mon 5 Jan 2026".
std::string fieldDayLabel(const CalendarDay& day);

// A period's days, first and last inclusive: "3–7 Mar", "28 Feb – 3 Mar", "5 Mar", each day
// with its year when that is not today's.
std::string rangeLabel(const CalendarDay& from, const CalendarDay& to, const CalendarDay& today);

// "Holiday", "Conference · limited availability".
std::string declarationTitle(AvailabilityKind kind, AvailabilityMode availability);

// "On holiday", or at the viewer "You're on holiday".
std::string_view phrase(AvailabilityKind kind, bool voicedAtViewer);

// "On holiday until 12 Mar", "You're at a conference from 3 Apr · limited availability".
std::string noteLine(AvailabilityKind kind, AvailabilityMode availability, bool isCurrent, const CalendarDay& boundary,
                     bool voicedAtViewer);
std::string noteLine(const MomentumAwayNote& note, bool voicedAtViewer = false);

// The viewer's own banner: "You're on holiday until 12 Mar. Colleagues on this project can
// see this."
std::string selfBannerLine(const MomentumAwayNote& note);

// The message of a draft's refusal for a period longer than the longest allowed.
std::string tooLongLine(int maximumSpanDays);

}  // namespace dovede::AvailabilityCopy

/*
 * Finds the latest moment in a snapshot, lays out daily buckets and measures distances in days.
 * Two notions of a day are kept apart: `calendarDaysBetween` subtracts local day numbers in a
 * zone, while `elapsedIntervalDays` and `bucketDates` use fixed spans of 86,400 seconds. From
 * 23:00 to 01:00 the next morning is therefore one calendar day but zero elapsed days.
 */
#include "core/models/availability/WorkspaceAnalysisDate.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede::WorkspaceAnalysisDate {

namespace {

constexpr std::int64_t microsecondsPerDay = 86'400LL * Instant::microsecondsPerSecond;

constexpr std::array<std::string_view, 7> weekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> monthAbbreviations{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The day number since the epoch of the moment's local date, or none beyond the range.
std::optional<std::int64_t> localDayNumber(Instant moment, const TimeZone& zone) {
    return CalendarDay::from(moment, zone).daysSinceEpoch();
}

// Signed: negative when `to` falls on an earlier local date. The result is empty if either date
// has no day number, and each caller picks its own substitute.
std::optional<std::int64_t> calendarDaysBetween(Instant from, Instant to, const TimeZone& zone) {
    const auto fromDay = localDayNumber(from, zone);
    const auto toDay = localDayNumber(to, zone);
    if (!fromDay || !toDay) return std::nullopt;
    return *toDay - *fromDay;
}

}  // namespace

Instant latest(const WorkspaceSnapshot& snapshot, bool includingAssumptions) {
    std::optional<Instant> result;
    const auto consider = [&result](Instant moment) {
        // The first moment is taken whatever its value, so a snapshot holding only dates before
        // 1970 still yields one of them and not the fallback.
        if (!result || moment > *result) result = moment;
    };
    for (const auto& event : snapshot.eventHistory) consider(event.occurredAt());
    for (const auto& [id, item] : snapshot.workItems) consider(item.updatedAt);
    for (const auto& [id, meeting] : snapshot.meetings) consider(meeting.startsAt);
    if (includingAssumptions) {
        for (const auto& [id, assumption] : snapshot.assumptions) {
            consider(assumption.createdAt);
            if (assumption.expiresAt) consider(*assumption.expiresAt);
        }
    }
    return result.value_or(fallback);
}

std::vector<Instant> bucketDates(Instant endingAt, MomentumTimeRange range) {
    const int count = bucketCount(range);
    std::vector<Instant> dates;
    dates.reserve(static_cast<std::size_t>(count));
    // Counting down puts the oldest bucket first. For seven days the steps run from 6 to 0, so the
    // last entry is `endingAt` itself.
    for (int stepsBack = count - 1; stepsBack >= 0; --stepsBack) {
        dates.push_back(endingAt.addingMicroseconds(-static_cast<std::int64_t>(stepsBack) * microsecondsPerDay));
    }
    return dates;
}

std::int64_t wholeCalendarDays(Instant from, Instant to, const TimeZone& zone) {
    const auto days = calendarDaysBetween(from, to, zone);
    return days && *days > 0 ? *days : 0;
}

std::int64_t elapsedIntervalDays(Instant from, Instant to) {
    // Equal or reversed moments stop here, so the division below only sees positive differences.
    if (to <= from) return 0;
    // Widened so that moments at the ends of the range do not overflow the difference.
    const __int128 difference = static_cast<__int128>(to.microsecondsSinceEpoch) - from.microsecondsSinceEpoch;
    // 36 hours are 129,600,000,000 microseconds and give 1. Even the widest possible difference,
    // divided by a day, fits easily in 64 bits.
    return static_cast<std::int64_t>(difference / microsecondsPerDay);
}

std::string relativeDayLabel(Instant moment, Instant now, const TimeZone& zone) {
    const auto days = calendarDaysBetween(now, moment, zone);
    // A distance that cannot be computed also reads as "today", which keeps such dates away from
    // the table lookups below.
    if (!days || *days == 0) return "today";
    if (*days == -1) return "yesterday";
    if (*days == 1) return "tomorrow";
    const CalendarDay day = CalendarDay::from(moment, zone);
    // Only distances of 2 to 6 days get here, in either direction, so three days ago and four days
    // ahead share the same weekday name. Weekdays count from 1 and the table from 0.
    if (*days >= -6 && *days <= 6) return std::string(weekdayNames[static_cast<std::size_t>(day.weekday() - 1)]);
    return std::to_string(day.day) + " " + std::string(monthAbbreviations[static_cast<std::size_t>(day.month - 1)]);
}

}  // namespace dovede::WorkspaceAnalysisDate

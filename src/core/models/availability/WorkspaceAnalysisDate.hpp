#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

// The date rules of the momentum analytics. Nothing here reads a clock or the machine's
// zone: every current moment is an argument, and the calendar is the Gregorian calendar
// in the caller's time zone.
namespace dovede::WorkspaceAnalysisDate {

// 1970-01-01T00:00:00Z, the latest date of a snapshot that holds no date at all.
inline constexpr Instant fallback{};

// The greatest of every event's time, every task's `updatedAt`, every meeting's start
// and, when asked, every assumption's creation and expiry. A future meeting or expiry
// therefore lies after every recorded event.
Instant latest(const WorkspaceSnapshot& snapshot, bool includingAssumptions);

// The end moment moved back by count − 1, …, 1, 0 steps of exactly 86,400 seconds
// (fixed spans, not calendar days), oldest first; 7 or 30 of them.
std::vector<Instant> bucketDates(Instant endingAt, MomentumTimeRange range);

// Calendar days from the start of `from`'s day to the start of `to`'s day in the zone
// (a day of 23 or 25 hours counts as one); 0 when negative or not computable.
std::int64_t wholeCalendarDays(Instant from, Instant to, const TimeZone& zone);

// Whole periods of 86,400 seconds from `from` to `to`, truncated; 0 when negative.
std::int64_t elapsedIntervalDays(Instant from, Instant to);

// "today", "yesterday", "tomorrow", an English weekday name up to six days either way, or
// the day of the month and the English month abbreviation ("5 Mar") beyond that.
std::string relativeDayLabel(Instant moment, Instant now, const TimeZone& zone);

}  // namespace dovede::WorkspaceAnalysisDate

namespace dovede {

// The latest date of the snapshot without assumptions.
inline Instant analysisDate(const WorkspaceSnapshot& snapshot) {
    return WorkspaceAnalysisDate::latest(snapshot, false);
}

// The latest date of the snapshot with assumptions, the analytics' stand-in for now.
inline Instant momentumAnalysisDate(const WorkspaceSnapshot& snapshot) {
    return WorkspaceAnalysisDate::latest(snapshot, true);
}

}  // namespace dovede

/*
 * Turns the distance between two instants into a signed count of one unit and lets ICU word it.
 * The constructor loads the locale's formatter once; each call picks the unit, looks for a
 * remembered text and asks ICU only when there is none. Without a usable formatter the result is
 * an empty text.
 */
#include "core/support/time/RelativeTimeFormatter.hpp"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace dovede {

namespace {

struct UnitLength {
    std::int64_t seconds;
    URelativeDateTimeUnit unit;
};

// From the largest unit down; the first whose length fits the distance names it.
constexpr std::array<UnitLength, 7> unitLengths{{
    {365 * 86'400, UDAT_REL_UNIT_YEAR},
    {30 * 86'400, UDAT_REL_UNIT_MONTH},
    {7 * 86'400, UDAT_REL_UNIT_WEEK},
    {86'400, UDAT_REL_UNIT_DAY},
    {3'600, UDAT_REL_UNIT_HOUR},
    {60, UDAT_REL_UNIT_MINUTE},
    {1, UDAT_REL_UNIT_SECOND},
}};

}  // namespace

struct RelativeTimeFormatter::Impl {
    // Null when neither the asked locale nor the root locale gave a formatter.
    std::unique_ptr<icu::RelativeDateTimeFormatter> formatter;
    // (unit, signed count) → text: a list of many projects repeats few distances.
    mutable std::map<std::pair<int, std::int64_t>, std::string> made;
};

RelativeTimeFormatter::RelativeTimeFormatter(std::string_view localeIdentifier) : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::createCanonical(std::string(localeIdentifier).c_str());
    auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(locale, nullptr, UDAT_STYLE_SHORT,
                                                                       UDISPCTX_CAPITALIZATION_NONE, status);
    // The root locale stands in when the asked one fails; the status must be reset first, because
    // ICU calls do nothing while it holds a failure.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        formatter = std::make_unique<icu::RelativeDateTimeFormatter>(icu::Locale::getRoot(), nullptr,
                                                                     UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE,
                                                                     status);
    }
    if (U_SUCCESS(status)) impl_->formatter = std::move(formatter);
}

// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
RelativeTimeFormatter::~RelativeTimeFormatter() = default;

std::string RelativeTimeFormatter::format(Instant instant, Instant now) const {
    // Fractions of a second are dropped towards zero, so 0.9 seconds ahead counts as distance 0
    // and reads as past.
    const std::int64_t distance = (instant.microsecondsSinceEpoch - now.microsecondsSinceEpoch) /
                                  Instant::microsecondsPerSecond;
    const std::int64_t magnitude = distance < 0 ? -distance : distance;
    // Distance 0 fits no unit in the table, so seconds are the starting choice.
    const UnitLength* chosen = &unitLengths.back();
    for (const auto& length : unitLengths) {
        if (magnitude >= length.seconds) {
            chosen = &length;
            break;
        }
    }
    // Only whole units count: 5,400 seconds choose the hour and give 1. The count is 0 only for
    // distance 0.
    const std::int64_t count = magnitude / chosen->seconds;
    // The past keeps its sign at zero too: "0 sec. ago", not "in 0 sec.".
    const bool past = distance <= 0;
    // Zero has no sign as an integer, but no future distance has count 0, so the key stays
    // unambiguous.
    const auto key = std::make_pair(static_cast<int>(chosen->unit), past ? -count : count);
    if (auto found = impl_->made.find(key); found != impl_->made.end()) return found->second;

    std::string text;
    if (impl_->formatter) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString formatted;
        const double offset = past ? -static_cast<double>(count) : static_cast<double>(count);
        // ICU reads the direction from the sign of the double, and negative zero is what makes a
        // zero count past.
        impl_->formatter->formatNumeric(count == 0 && past ? -0.0 : offset, chosen->unit, formatted, status);
        if (U_SUCCESS(status)) formatted.toUTF8String(text);
    }
    // An empty text from a failure is remembered too. This write happens in a const method, so
    // threads sharing one formatter need a lock of their own.
    impl_->made.emplace(key, text);
    return text;
}

}  // namespace dovede

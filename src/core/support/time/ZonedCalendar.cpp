/*
 * Answers day arithmetic with one ICU calendar per object and formats texts with ICU formats made
 * on demand. Each calculation first sets that calendar to its instant and then moves it, so const
 * methods change state and one object must not be used by two threads at once. Patterns and
 * finished texts live in a cache per thread, which lets a new calendar for the same zone and
 * locale reuse them. ICU failures come back as an absent, unchanged, zero or empty result, or as a
 * fixed 24-hour day, never as an exception.
 */
#include "core/support/time/ZonedCalendar.hpp"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <map>
#include <unordered_map>

namespace dovede {

namespace {

// ICU counts milliseconds as a double; the microseconds survive as its fraction.
UDate toUDate(Instant instant) { return static_cast<double>(instant.microsecondsSinceEpoch) / 1000.0; }

// Rounding, not truncation, undoes the small error of the double division.
Instant fromUDate(UDate date) { return Instant{static_cast<std::int64_t>(std::llround(date * 1000.0))}; }

std::string toUtf8String(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// What the calendars of one zone and locale share on a thread: the texts of the instants
// they formatted with the medium date and short time, and the patterns of the skeletons
// they were asked for. A board made again after each change formats the same report times
// again with a calendar of its own, and would otherwise make the locale's pattern generator
// and format every time anew. A text depends only on the zone, the locale and the instant.
struct SharedFormats {
    // At this many texts the map is emptied as a whole, which bounds its memory without tracking
    // use.
    static constexpr std::size_t textLimit = 8192;

    std::string zone;
    std::string locale;
    // Index 0 holds times alone, index 1 times with the medium date; the key is the instant in
    // microseconds.
    std::unordered_map<std::int64_t, std::string> shortTimeTexts[2];
    // The transparent comparison allows look-ups by string_view without building a string.
    std::map<std::string, icu::UnicodeString, std::less<>> skeletonPatterns;
    std::unique_ptr<icu::DateTimePatternGenerator> patterns;
};

// A thread keeps only the latest pair of zone and locale, so calendars that alternate between two
// pairs empty the cache at each switch. A later call with another pair replaces the contents
// behind a returned reference, so don't hold one across calls.
SharedFormats& sharedFormats(const std::string& zone, const std::string& locale) {
    thread_local SharedFormats shared;
    if (shared.zone != zone || shared.locale != locale) {
        shared = SharedFormats{};
        shared.zone = zone;
        shared.locale = locale;
    }
    return shared;
}

}  // namespace

struct ZonedCalendar::Impl {
    TimeZone zone;
    std::string localeIdentifier;
    icu::Locale locale;
    std::unique_ptr<icu::TimeZone> icuZone;
    // Scratch state: its time is whatever the last calculation left, so go through at() before
    // using it.
    std::unique_ptr<icu::Calendar> calendar;
    mutable std::map<std::string, std::unique_ptr<icu::DateFormat>, std::less<>> skeletonFormats;
    mutable std::unique_ptr<icu::DateFormat> shortTime;
    mutable std::unique_ptr<icu::DateFormat> mediumDateShortTime;

    Impl(const TimeZone& zoneIn, std::string_view identifier)
        : zone(zoneIn),
          localeIdentifier(identifier),
          locale(icu::Locale::createCanonical(std::string(identifier).c_str())),
          icuZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneIn.identifier))) {
        UErrorCode status = U_ZERO_ERROR;
        // The class fixes the Gregorian rules and the root locale keeps the user's locale out of
        // the arithmetic; that locale serves formatting only.
        calendar = std::make_unique<icu::GregorianCalendar>(*icuZone, icu::Locale::getRoot(), status);
        if (U_FAILURE(status)) calendar.reset();
    }

    // The calendar set to the instant; null when it could not be made.
    icu::Calendar* at(Instant instant) const {
        if (!calendar) return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(toUDate(instant), status);
        return U_SUCCESS(status) ? calendar.get() : nullptr;
    }

    // A null format, the mark of one that could not be made, gives an empty text.
    std::string format(icu::DateFormat* format, Instant instant) const {
        if (format == nullptr) return {};
        icu::UnicodeString text;
        format->format(toUDate(instant), text);
        return toUtf8String(text);
    }

    // Takes ownership of the raw pointer ICU factories return and passes null through. Without the
    // zone set here, the format would use ICU's default zone.
    std::unique_ptr<icu::DateFormat> zoned(icu::DateFormat* made) const {
        std::unique_ptr<icu::DateFormat> owned(made);
        if (owned) {
            owned->setTimeZone(*icuZone);
            UErrorCode status = U_ZERO_ERROR;
            owned->setContext(UDISPCTX_CAPITALIZATION_NONE, status);
        }
        return owned;
    }
};

ZonedCalendar::ZonedCalendar(const TimeZone& zone, std::string_view localeIdentifier)
    : impl_(std::make_unique<Impl>(zone, localeIdentifier)) {}
ZonedCalendar::~ZonedCalendar() = default;
// A moved-from calendar has no Impl left: it may only be destroyed or assigned to.
ZonedCalendar::ZonedCalendar(ZonedCalendar&&) noexcept = default;
ZonedCalendar& ZonedCalendar::operator=(ZonedCalendar&&) noexcept = default;

const TimeZone& ZonedCalendar::zone() const { return impl_->zone; }
const std::string& ZonedCalendar::localeIdentifier() const { return impl_->localeIdentifier; }

// Comparing day starts makes the zone decide: 23:30 and 00:30 UTC are different days in UTC but
// the same day at GMT+01:00.
bool ZonedCalendar::isSameDay(Instant lhs, Instant rhs) const { return startOfDay(lhs) == startOfDay(rhs); }

std::optional<Instant> ZonedCalendar::addingDays(Instant instant, int days) const {
    icu::Calendar* calendar = impl_->at(instant);
    if (calendar == nullptr) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Adds to the date field, not 24-hour blocks, so a day with an offset change still counts as
    // one.
    calendar->add(UCAL_DATE, days, status);
    if (U_FAILURE(status)) return std::nullopt;
    const UDate moved = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(moved);
}

Instant ZonedCalendar::startOfDay(Instant instant) const {
    icu::Calendar* calendar = impl_->at(instant);
    if (calendar == nullptr) return instant;
    UErrorCode status = U_ZERO_ERROR;
    // The extended year runs through zero without an era, so year and day of year name the day
    // completely.
    const int32_t year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int32_t dayOfYear = calendar->get(UCAL_DAY_OF_YEAR, status);
    // Both fields must be read before this, as it wipes them; the unset time fields then resolve
    // to midnight.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_DAY_OF_YEAR, dayOfYear);
    const UDate start = calendar->getTime(status);
    if (U_FAILURE(status)) return instant;
    return fromUDate(start);
}

Instant ZonedCalendar::endOfDay(Instant instant) const {
    const Instant start = startOfDay(instant);
    // Noon of the day, moved one day on, then back to its day's start: safe across a
    // change of the zone's offset at midnight.
    const auto nextNoon = addingDays(start.addingSeconds(12 * 3600.0), 1);
    // Fallback when the calendar fails: a day of fixed length.
    if (!nextNoon) return start.addingSeconds(86400.0);
    return startOfDay(*nextNoon);
}

ZonedCalendar::Difference ZonedCalendar::difference(Instant from, Instant to) const {
    Difference result;
    icu::Calendar* calendar = impl_->at(from);
    if (calendar == nullptr) return result;
    const UDate target = toUDate(to);
    UErrorCode status = U_ZERO_ERROR;
    // Each call moves the calendar towards the target by the units it counted, so the next sees
    // only the remainder and the order from large to small matters. In UTC, 1 January 00:00 to 10
    // February 03:00 gives 1 month, 1 week, 2 days and 3 hours.
    result.years = calendar->fieldDifference(target, UCAL_YEAR, status);
    result.months = calendar->fieldDifference(target, UCAL_MONTH, status);
    result.weeks = calendar->fieldDifference(target, UCAL_WEEK_OF_YEAR, status);
    result.days = calendar->fieldDifference(target, UCAL_DATE, status);
    result.hours = calendar->fieldDifference(target, UCAL_HOUR_OF_DAY, status);
    result.minutes = calendar->fieldDifference(target, UCAL_MINUTE, status);
    result.seconds = calendar->fieldDifference(target, UCAL_SECOND, status);
    // One failure voids all components, so no partial difference gets out.
    if (U_FAILURE(status)) return Difference{};
    return result;
}

// Looks in three places, cheapest first: this calendar's formats, the thread's patterns, then the
// locale's pattern generator, which is made only when a pattern is missing.
std::string ZonedCalendar::formatSkeleton(Instant instant, std::string_view skeleton) const {
    auto found = impl_->skeletonFormats.find(skeleton);
    if (found == impl_->skeletonFormats.end()) {
        SharedFormats& shared = sharedFormats(impl_->zone.identifier, impl_->localeIdentifier);
        auto pattern = shared.skeletonPatterns.find(skeleton);
        if (pattern == shared.skeletonPatterns.end()) {
            UErrorCode status = U_ZERO_ERROR;
            if (!shared.patterns) {
                shared.patterns.reset(icu::DateTimePatternGenerator::createInstance(impl_->locale, status));
            }
            icu::UnicodeString best;
            if (shared.patterns && U_SUCCESS(status)) {
                best = shared.patterns->getBestPattern(icu::UnicodeString::fromUTF8(std::string(skeleton)), status);
            }
            // A failure is kept as no pattern, as a calendar of its own would find again.
            if (U_FAILURE(status)) best.setToBogus();
            pattern = shared.skeletonPatterns.emplace(std::string(skeleton), best).first;
        }
        // Stays null when there is no usable pattern, and is stored like that, so the skeleton
        // gives an empty text from then on without another try.
        std::unique_ptr<icu::DateFormat> format;
        if (!pattern->second.isBogus()) {
            UErrorCode status = U_ZERO_ERROR;
            format = impl_->zoned(new icu::SimpleDateFormat(pattern->second, impl_->locale, status));
            if (U_FAILURE(status)) format.reset();
        }
        found = impl_->skeletonFormats.emplace(std::string(skeleton), std::move(format)).first;
    }
    return impl_->format(found->second.get(), instant);
}

std::string ZonedCalendar::formatShortTime(Instant instant, DateStyle date) const {
    SharedFormats& shared = sharedFormats(impl_->zone.identifier, impl_->localeIdentifier);
    auto& texts = shared.shortTimeTexts[date == DateStyle::none ? 0 : 1];
    // Asked before any format is made, so a fresh calendar can answer known instants without
    // creating one.
    if (const auto known = texts.find(instant.microsecondsSinceEpoch); known != texts.end()) return known->second;
    // A reference to the member, so the format made below is kept for later calls.
    auto& slot = date == DateStyle::none ? impl_->shortTime : impl_->mediumDateShortTime;
    if (!slot) {
        slot = date == DateStyle::none
                   ? impl_->zoned(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, impl_->locale))
                   : impl_->zoned(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium,
                                                                          icu::DateFormat::kShort, impl_->locale));
    }
    std::string text = impl_->format(slot.get(), instant);
    // Clearing comes before the insertion, so the new text survives and the map stays within the
    // limit.
    if (texts.size() >= SharedFormats::textLimit) texts.clear();
    texts.emplace(instant.microsecondsSinceEpoch, text);
    return text;
}

}  // namespace dovede

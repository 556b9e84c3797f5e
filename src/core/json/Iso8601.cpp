#include "core/json/Iso8601.hpp"

#include <cstdio>
#include <cstring>

#include "core/support/time/CivilDate.hpp"

namespace dovede::iso8601 {
namespace {

bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    pos += count;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

struct Parsed {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t micros = 0;
};

// "yyyy-MM-ddTHH:mm:ss" with an optional fraction; `pos` ends after what was read.
bool parseDateTime(std::string_view text, std::size_t& pos, bool allowFraction, bool requireFraction, Parsed& out) {
    if (!readDigits(text, pos, 4, out.year) || !expect(text, pos, '-') || !readDigits(text, pos, 2, out.month) ||
        !expect(text, pos, '-') || !readDigits(text, pos, 2, out.day) || !expect(text, pos, 'T') ||
        !readDigits(text, pos, 2, out.hour) || !expect(text, pos, ':') || !readDigits(text, pos, 2, out.minute) ||
        !expect(text, pos, ':') || !readDigits(text, pos, 2, out.second)) {
        return false;
    }
    if (pos < text.size() && text[pos] == '.') {
        if (!allowFraction) return false;
        ++pos;
        std::size_t digits = 0;
        std::int64_t micros = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (digits < 6) micros = micros * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return false;
        for (std::size_t i = digits; i < 6; ++i) micros *= 10;
        out.micros = micros;
    } else if (requireFraction) {
        return false;
    }
    if (out.month < 1 || out.month > 12 || out.day < 1 || out.day > civil::daysInMonth(out.year, out.month) ||
        out.hour > 23 || out.minute > 59 || out.second > 60) {
        return false;
    }
    return true;
}

Instant toInstant(const Parsed& p, int offsetSeconds) {
    const std::int64_t days = civil::daysFromCivil(p.year, p.month, p.day);
    const std::int64_t seconds = days * 86400 + p.hour * 3600 + p.minute * 60 + p.second - offsetSeconds;
    return Instant::fromUnixMicroseconds(seconds * Instant::microsecondsPerSecond + p.micros);
}

// "Z", "+hh:mm" or "+hhmm" up to the end of the text.
std::optional<int> parseZone(std::string_view text, std::size_t pos, bool allowColon, bool allowNoColon) {
    if (pos >= text.size()) return std::nullopt;
    if (text[pos] == 'Z') return pos + 1 == text.size() ? std::optional<int>(0) : std::nullopt;
    if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int hours = 0, minutes = 0;
    if (!readDigits(text, pos, 2, hours)) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
        if (!allowColon) return std::nullopt;
        ++pos;
    } else if (!allowNoColon) {
        return std::nullopt;
    }
    if (!readDigits(text, pos, 2, minutes) || pos != text.size() || hours > 23 || minutes > 59) return std::nullopt;
    return sign * (hours * 3600 + minutes * 60);
}

// The form every stored document and this system's servers write, "yyyy-MM-ddTHH:mm:ssZ",
// read at fixed positions: a long history holds several such times per event, and the
// general reader's steps were a tenth of decoding one. `notShaped` when the text is not of
// exactly that shape (the general reader then decides); a text of that shape reads as the
// general reader reads it, ranges checked alike.
enum class FixedForm { notShaped, outOfRange, read };

inline bool digitsAt(const char* text, std::size_t count, int& out) {
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9) return false;
        value = value * 10 + static_cast<int>(digit);
    }
    out = value;
    return true;
}

FixedForm readFixedForm(const char* c, Instant& instant) {
    if (c[4] != '-' || c[7] != '-' || c[10] != 'T' || c[13] != ':' || c[16] != ':' || c[19] != 'Z') {
        return FixedForm::notShaped;
    }
    Parsed p;
    if (!digitsAt(c, 4, p.year) || !digitsAt(c + 5, 2, p.month) || !digitsAt(c + 8, 2, p.day) ||
        !digitsAt(c + 11, 2, p.hour) || !digitsAt(c + 14, 2, p.minute) || !digitsAt(c + 17, 2, p.second)) {
        return FixedForm::notShaped;
    }
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > civil::daysInMonth(p.year, p.month) || p.hour > 23 ||
        p.minute > 59 || p.second > 60) {
        return FixedForm::outOfRange;
    }
    instant = toInstant(p, 0);
    return FixedForm::read;
}

FixedForm parseFixedForm(std::string_view text, Instant& instant) {
    constexpr std::size_t length = 20;  // "yyyy-MM-ddTHH:mm:ssZ"
    if (text.size() != length) return FixedForm::notShaped;
    // A history's times come in runs of one second (an event's own and its records'): the
    // last text read on this thread is kept with its reading.
    struct Last {
        char text[length] = {};
        FixedForm form = FixedForm::notShaped;
        Instant instant;
    };
    thread_local Last last;
    if (last.form != FixedForm::notShaped && std::memcmp(last.text, text.data(), length) == 0) {
        instant = last.instant;
        return last.form;
    }
    const FixedForm form = readFixedForm(text.data(), instant);
    if (form != FixedForm::notShaped) {
        std::memcpy(last.text, text.data(), length);
        last.form = form;
        last.instant = instant;
    }
    return form;
}

}  // namespace

std::string format(Instant instant) {
    const std::int64_t seconds = instant.wholeUnixSeconds();
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    const auto date = civil::civilFromDays(days);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(date.year),
                  date.month, date.day, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return buffer;
}

std::optional<Instant> parseInternetDateTime(std::string_view text, bool allowFraction) {
    Instant instant;
    switch (parseFixedForm(text, instant)) {
        case FixedForm::read: return instant;
        case FixedForm::outOfRange: return std::nullopt;
        case FixedForm::notShaped: break;
    }
    std::size_t pos = 0;
    Parsed parsed;
    if (!parseDateTime(text, pos, allowFraction, false, parsed)) return std::nullopt;
    const auto offset = parseZone(text, pos, true, true);
    if (!offset) return std::nullopt;
    return toInstant(parsed, *offset);
}

std::optional<Instant> parseLenient(std::string_view text, int localOffsetSeconds) {
    if (auto instant = parseInternetDateTime(text, true)) return instant;
    std::size_t pos = 0;
    Parsed parsed;
    if (parseDateTime(text, pos, true, false, parsed) && pos == text.size()) {
        // Without a zone only exactly six fraction digits or none are accepted.
        const auto dot = text.find('.');
        if (dot == std::string_view::npos || text.size() - dot - 1 == 6) return toInstant(parsed, localOffsetSeconds);
    }
    return std::nullopt;
}

}  // namespace dovede::iso8601

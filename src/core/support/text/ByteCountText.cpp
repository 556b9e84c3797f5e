/*
 * Formats a signed byte count as a short decimal size. The sign is split off first, then the
 * magnitude is scaled to a unit, and last the number is rounded, grouped and joined to the unit's
 * name. Unit choice and final rounding use the same fraction digits, so they agree on where one
 * unit ends.
 */
#include "core/support/text/ByteCountText.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace dovede::ByteCountText {
namespace {

struct Unit {
    std::string_view name;
    int fractionDigits;
};

constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

// Groups the digits of a whole number by thousands: "1,000".
std::string grouped(std::uint64_t value) {
    std::string digits = std::to_string(value);
    std::string result;
    const std::size_t leading = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: "1234" has one leading digit,
        // so it falls before index 1.
        if (i != 0 && (i + 3 - leading) % 3 == 0) result.push_back(',');
        result.push_back(digits[i]);
    }
    return result;
}

// The value rounded to `digits` fraction digits, trailing zeros dropped.
std::string number(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    // Rounding in scaled integers lets a carry reach the whole part: 0.9995 with one digit scales
    // to 10, giving whole 1 and fraction 0.
    const auto scaled = static_cast<std::uint64_t>(std::llround(value * scale));
    const auto whole = scaled / static_cast<std::uint64_t>(scale);
    auto fraction = scaled % static_cast<std::uint64_t>(scale);
    std::string text = grouped(whole);
    if (fraction == 0) return text;
    std::string fractionText = std::to_string(fraction);
    // Restores leading zeros lost in the integer: 1.05 with two digits leaves fraction 5, which
    // must read "05".
    fractionText.insert(0, static_cast<std::size_t>(digits) - fractionText.size(), '0');
    while (!fractionText.empty() && fractionText.back() == '0') fractionText.pop_back();
    return text + "." + fractionText;
}

std::string magnitude(std::uint64_t count) {
    if (count == 0) return "Zero KB";
    if (count == 1) return "1 byte";
    if (count < 1000) return std::to_string(count) + " bytes";
    double value = static_cast<double>(count) / 1000.0;
    std::size_t index = 0;
    // Move up a unit when the rounded value would read 1,000 or more of this one.
    while (index + 1 < units.size()) {
        const double scale = std::pow(10.0, units[index].fractionDigits);
        // 999,499 bytes stay at 999 KB, while 999,500 round to 1,000 and move up to "1 MB".
        if (std::llround(value * scale) < static_cast<long long>(1000 * scale)) break;
        value /= 1000.0;
        ++index;
    }
    return number(value, units[index].fractionDigits) + " " + std::string(units[index].name);
}

}  // namespace

std::string fileStyle(std::int64_t byteCount) {
    if (byteCount >= 0) return magnitude(static_cast<std::uint64_t>(byteCount));
    std::string text = "-";
    // Adding one before negating keeps the smallest 64-bit value from overflowing; the one is
    // added back as unsigned.
    text += magnitude(static_cast<std::uint64_t>(-(byteCount + 1)) + 1);
    return text;
}

}  // namespace dovede::ByteCountText

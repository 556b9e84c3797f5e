/*
 * Parses in two steps: a character check settles the form, then from_chars settles the range.
 */
#include "core/importing/ImportDecimal.hpp"

#include <algorithm>
#include <charconv>

namespace dovede {

std::optional<std::int64_t> importDecimal(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // A lone sign leaves no digits and is refused, as is "+-5", since only one sign was removed.
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // from_chars takes a minus sign but not a plus.
    if (text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The form is already checked, so what fails here is range: 9223372036854775808 gives none,
    // while -9223372036854775808 fits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace dovede

#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace dovede::DovedeTextOrder {

// Compares two texts as the language of `localeID` (an ICU or POSIX locale name such as
// "de_DE" or "sv") orders them, ignoring case; accents still count.
std::weak_ordering compare(std::string_view lhs, std::string_view rhs, std::string_view localeID);

// The text's collation key for `localeID`, ignoring case: comparing two keys byte by byte
// orders them as `compare` does. For sorting many texts, where one key per text is cheaper
// than a collation per comparison.
std::string sortKey(std::string_view text, std::string_view localeID);

}  // namespace dovede::DovedeTextOrder

#pragma once

#include <string_view>

// The order in which identifiers and stored names are sorted for display: by the Unicode
// scalar values of their canonically composed forms, neither locale-aware nor
// case-insensitive (in ASCII, capitals come before small letters). Canonically equivalent
// texts compare equal.
namespace dovede::text {

// Negative, zero or positive. UTF-8 byte order is scalar order, so pure ASCII texts
// (every identifier the program mints) are compared as bytes without composing them.
int compareByScalars(std::string_view lhs, std::string_view rhs);

inline bool lessByScalars(std::string_view lhs, std::string_view rhs) { return compareByScalars(lhs, rhs) < 0; }

}  // namespace dovede::text

#pragma once

#include <compare>
#include <string_view>

namespace dovede::text {

// Compares two texts as the user's current locale orders them, ignoring case (accents
// still count); the order of name lists.
std::weak_ordering localizedCaseInsensitiveCompare(std::string_view lhs, std::string_view rhs);

}  // namespace dovede::text

#pragma once

#include <string>
#include <string_view>

// The letters of a person's avatar badge.
namespace dovede::NameInitials {

// The letters for a person as a screen names her (`shown`: her name, or her name told
// apart from another's, "Ann Rivera (ann@example.com)", "Ann Rivera (not a member)"):
// the first character of each of her name's first two words (words split at spaces),
// upper-cased; "?" when nothing is left. What tells her apart, the parenthesised aside
// that ends the text, is no part of her name, so no letter comes from it; nor from a
// control or direction character, which would read as a letter.
std::string of(std::string_view shown);

}  // namespace dovede::NameInitials

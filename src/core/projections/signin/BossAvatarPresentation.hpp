#pragma once

#include <string>
#include <string_view>

// The round initials badge of an assumption's leader.
namespace dovede::BossAvatarPresentation {

// The first character of each of the name's first two space-separated words, upper-cased;
// "?" when the name has no word. What tells a person apart is no part of her name
// (`NameInitials::of`).
std::string initials(std::string_view name);

}  // namespace dovede::BossAvatarPresentation

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovede::DovedeText {

// The text without white space and line breaks at either end.
std::string trimmed(std::string_view text);
// A trimmed, lower-cased address; none when there is no text or no at sign in it.
std::optional<std::string> normalizedEmail(const std::optional<std::string>& text);

}  // namespace dovede::DovedeText

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/support/text/Text.hpp"

namespace dovede::text {

// The text without its surrounding white space, or nothing when none is left: how a title
// or summary that is only blanks is treated as missing.
inline std::optional<std::string> trimmedNonEmpty(std::string_view value) {
    std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

}  // namespace dovede::text

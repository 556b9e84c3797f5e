/*
 * Trims text and normalizes optional email addresses using the shared text helpers; the at sign is
 * looked for only after trimming and lower-casing.
 */
#include "core/support/text/DovedeText.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::DovedeText {

std::string trimmed(std::string_view value) { return text::trimmed(value); }

std::optional<std::string> normalizedEmail(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    std::string address = text::lowercased(text::trimmed(*value));
    if (address.find('@') == std::string::npos) return std::nullopt;
    return address;
}

}  // namespace dovede::DovedeText

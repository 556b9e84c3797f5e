#include "core/support/text/EmailAddress.hpp"

#include <algorithm>
#include <utility>

#include "core/support/text/Text.hpp"

namespace dovede {

// Trimmed as a view: a long text is copied once, by the casing.
std::string EmailAddress::normalized(std::string_view text) { return text::lowercased(text::trimmedView(text)); }

void EmailAddress::normalize(std::string& text) {
    const std::string_view kept = text::trimmedView(text);
    const bool ascii = std::ranges::all_of(kept, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        text = normalized(text);
        return;
    }
    const auto start = static_cast<std::size_t>(kept.data() - text.data());
    const std::size_t length = kept.size();
    text.erase(start + length);
    text.erase(0, start);
    // ASCII letters are the only ASCII characters the locale-independent casing changes.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

std::optional<EmailAddress> EmailAddress::from(std::string_view text) {
    std::string normalizedText = normalized(text);
    if (normalizedText.empty()) return std::nullopt;
    return EmailAddress(std::move(normalizedText));
}

std::size_t EmailAddress::hashValue() const { return Hasher{}.combine(text_).finalize(); }

}  // namespace dovede

#include "core/support/text/EmailAddress.hpp"

#include <utility>

#include "core/support/text/Text.hpp"

namespace dovede {

std::string EmailAddress::normalized(std::string_view text) { return text::lowercased(text::trimmed(text)); }

std::optional<EmailAddress> EmailAddress::from(std::string_view text) {
    std::string normalizedText = normalized(text);
    if (normalizedText.empty()) return std::nullopt;
    return EmailAddress(std::move(normalizedText));
}

std::size_t EmailAddress::hashValue() const { return Hasher{}.combine(text_).finalize(); }

}  // namespace dovede

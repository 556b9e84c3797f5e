/*
 * Picks the name to show for an account, from the profile first and the e-mail address second.
 */
#include "core/models/auth/AuthUser.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {

std::string AuthUser::displayName() const {
    if (profileDisplayName) {
        std::string trimmed = text::trimmed(*profileDisplayName);
        if (!trimmed.empty()) return trimmed;
    }
    std::size_t start = 0;
    while (start <= email.size()) {
        const std::size_t end = email.find('@', start);
        const std::size_t length = (end == std::string::npos ? email.size() : end) - start;
        if (length > 0) return email.substr(start, length);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Reached when every piece is empty, so "@" comes back as "@" and an empty address as an empty
    // string.
    return email;
}

}  // namespace dovede

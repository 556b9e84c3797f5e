/*
 * Decides whether the text of a reopen note says anything: from relies on meaningful, which asks
 * blank about one code point at a time and stops at the first that is not blank.
 */
#include "core/models/agents/tasks/AgentReopenNote.hpp"

#include <unicode/utf8.h>

#include "core/support/text/Text.hpp"

namespace dovede {

bool AgentReopenNote::blank(char32_t codePoint) {
    return text::isWhitespaceOrNewline(codePoint) || (codePoint >= 0x1C && codePoint <= 0x1F) || codePoint == 0x200B;
}

std::optional<std::string> AgentReopenNote::meaningful(std::string_view text) {
    // Something is left after trimming exactly when one character lies outside the set.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < length) {
        UChar32 c = 0;
        // Malformed UTF-8 comes back as U+FFFD, which is not blank, so a broken byte counts as
        // something left.
        U8_NEXT_OR_FFFD(bytes, offset, length, c);
        if (!blank(static_cast<char32_t>(c))) return std::string(text);
    }
    return std::nullopt;
}

std::optional<AgentReopenNote> AgentReopenNote::from(std::string text) {
    if (!meaningful(text)) return std::nullopt;
    return AgentReopenNote{std::move(text)};
}

}  // namespace dovede

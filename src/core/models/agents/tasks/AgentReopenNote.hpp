#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The owner's note when a completed task is reopened. It holds text only when the text
// is meaningful; its JSON form is the bare string, or null without text.
struct AgentReopenNote {
    std::optional<std::string> text;

    // Whether a character belongs to the set a note may consist of and still be blank:
    // white space and line breaks, the four information separators U+001C to U+001F and
    // the zero width space U+200B.
    static bool blank(char32_t codePoint);

    // The text itself, unchanged and untrimmed, when something is left after trimming
    // the blank set from both ends; otherwise absent.
    static std::optional<std::string> meaningful(std::string_view text);

    // A note holding the text, or none when the text is not meaningful.
    static std::optional<AgentReopenNote> from(std::string text);

    friend bool operator==(const AgentReopenNote&, const AgentReopenNote&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(text).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentReopenNote);

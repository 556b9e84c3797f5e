/*
 * Checks the limits table at compile time, scans texts for refused characters and words the
 * sentences that tell a teammate about a limit. The sentences take name, measure and maximum from
 * the field's row, so a changed limit changes its message too.
 */
#include "core/models/workspace/TextFieldLimits.hpp"

#include <cstddef>
#include <string_view>

namespace dovede::TextFieldLimits {

// row() uses the enum value as an index, so a misplaced row would give a field the limits of
// another.
static_assert([] {
    for (std::size_t at = 0; at < table.size(); ++at) {
        if (static_cast<std::size_t>(table[at].field) != at) return false;
    }
    return true;
}(), "the table's rows follow the order of TextField");
// Counts up to meetingSummary, the last field; one added after it must take its place here.
static_assert(table.size() == static_cast<std::size_t>(TextField::meetingSummary) + 1, "every field has a row");

bool holdsRefusedControl(Lines lines, std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Unsigned, since a plain char may be negative and bytes from 0x80 up would then pass for
        // controls.
        const unsigned char byte = bytes[at];
        if (byte < 0x20 || byte == 0x7F) {
            const bool lineBreakOrTab = byte == '\n' || byte == '\r' || byte == '\t';
            if (!lineBreakOrTab || lines == Lines::one) return true;
            continue;
        }
        if (byte < 0x80) continue;
        // C1 controls: U+0080 to U+009F, "C2 80" to "C2 9F".
        if (byte == 0xC2 && at + 1 < text.size() && bytes[at + 1] >= 0x80 && bytes[at + 1] <= 0x9F) return true;
        // U+2028, U+2029 and the direction controls U+202A to U+202E ("E2 80 A8" to "E2 80 AE")
        // and U+2066 to U+2069 ("E2 81 A6" to "E2 81 A9").
        if (byte == 0xE2 && at + 2 < text.size()) {
            const unsigned char second = bytes[at + 1];
            const unsigned char third = bytes[at + 2];
            // Line and paragraph separators are refused only in a field of one line, as line
            // breaks are.
            if (second == 0x80 && (third == 0xA8 || third == 0xA9) && lines == Lines::one) return true;
            if (second == 0x80 && third >= 0xAA && third <= 0xAE) return true;
            if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return true;
        }
    }
    return false;
}

std::string controlSentence(TextField field) {
    const Row& limit = row(field);
    return std::string(limit.name) +
           (limit.lines == Lines::one ? " cannot contain line breaks, tabs, control characters or characters that "
                                        "change the direction of text."
                                      : " cannot contain control characters or characters that change the direction "
                                        "of text.");
}

std::string grouped(std::int64_t number) {
    std::string digits = std::to_string(number);
    // Goes from the right, so earlier insertions do not shift later places: 1000000 becomes
    // 1000,000 at 4, then 1,000,000 at 1. The index is signed because it may end below zero, and
    // stopping at 0 keeps 100 free of a leading comma.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string bound(Measure measure, std::int64_t maximum) {
    return "at most " + grouped(maximum) + (measure == Measure::bytes ? " bytes of text" : " characters");
}

std::string sentence(TextField field) {
    const Row& limit = row(field);
    return std::string(limit.name) + " can hold " + bound(limit.measure, limit.maximum) + ".";
}

}  // namespace dovede::TextFieldLimits

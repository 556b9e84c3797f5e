#include "core/models/agents/reports/AgentTextMeasure.hpp"

#include <array>

#include "core/support/text/Text.hpp"

namespace dovede::agentTextMeasure {

bool fits(std::string_view text, std::size_t limit) {
    // Every character takes at least one byte, so a short byte count settles it.
    if (text.size() <= limit) return true;
    return text::graphemeCount(text) <= limit;
}

namespace {

// Most reported texts start with a printable ASCII character, which settles blankness
// without decoding anything.
bool isNonBlank(std::string_view text) {
    if (!text.empty()) {
        const auto first = static_cast<unsigned char>(text.front());
        if (first > 0x20 && first < 0x7F) return true;
    }
    return !text::isBlank(text);
}

}  // namespace

bool fitsNonBlank(std::string_view text, std::size_t limit) { return fits(text, limit) && isNonBlank(text); }

bool fitsScalars(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return true;
    return text::unicodeScalarCount(text) <= limit;
}

}  // namespace dovede::agentTextMeasure

namespace dovede::agentTextMeasure {

bool isUUIDText(std::string_view text) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return false;
    // A digit, or a letter from a to f in either case (the 0x20 bit folds the case). The
    // five runs of digits between the hyphens are read without a branch per character.
    // The tests are combined as 0 or 1 in unsigned integers, not as Booleans, so that
    // every one is made.
    const auto isHex = [](char c) -> unsigned {
        const auto byte = static_cast<unsigned char>(c);
        return unsigned{static_cast<unsigned char>(byte - '0') < 10} |
               unsigned{static_cast<unsigned char>((byte | 0x20) - 'a') < 6};
    };
    const auto hexRun = [&](std::size_t from, std::size_t to) {
        unsigned valid = 1;
        for (std::size_t i = from; i < to; ++i) valid &= isHex(text[i]);
        return valid;
    };
    return (hexRun(0, 8) & hexRun(9, 13) & hexRun(14, 18) & hexRun(19, 23) & hexRun(24, 36)) != 0;
}

}  // namespace dovede::agentTextMeasure

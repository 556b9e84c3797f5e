/*
 * Finds one stretch end per call; passing each result as the next `from` walks the whole text.
 */
#include "core/projections/text/TextStretches.hpp"

#include <algorithm>

namespace dovede::TextStretches {

namespace {

// UTF-8 continuation bytes have the top bits 10.
bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::size_t end(std::string_view text, std::size_t from, std::size_t most) {
    if (from >= text.size()) return text.size();
    if (text.size() - from <= most) return text.size();
    std::size_t cut = from + std::max<std::size_t>(most, 1);
    while (cut > from && continuesCharacter(text[cut])) --cut;
    if (cut == from) {
        // Not even one character fits: the stretch is that character.
        cut = from + 1;
        while (cut < text.size() && continuesCharacter(text[cut])) ++cut;
    } else {
        // With `from` 0 and `cut` 100, bytes 50 to 99 are searched; a blank at 80 is found at 30
        // and gives cut 81.
        const std::size_t half = from + (cut - from) / 2;
        const std::size_t blank = text.substr(half, cut - half).find_last_of(" \n\r");
        if (blank != std::string_view::npos) cut = half + blank + 1;
    }
    if (cut < text.size() && text[cut - 1] == '\r' && text[cut] == '\n') ++cut;
    return cut;
}

}  // namespace dovede::TextStretches

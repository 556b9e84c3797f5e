#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a label or a row shows of a text someone wrote. A title, a reason or a line of a file
// can be a page long (a paste, a log, a text kept before it had a bound), and a label lays
// its text out whole on every show, resize and change of the row around it, in time that
// grows with the text. A row is read at a glance, so it shows the start of the text, and
// the whole text is shown where a person asks for it (an inspector, a read-only editor).
namespace dovede::ShownText {

// The most user-perceived characters a label or a row shows: three or four lines of a card
// at most, whatever the text holds.
inline constexpr std::size_t rowLength = 280;

// Whether `text` holds more than `characters` user-perceived characters. Reads no more of
// `text` than a few times `characters` bytes.
bool isElided(std::string_view text, std::size_t characters = rowLength);

// `text` unchanged when it holds at most `characters` user-perceived characters (extended
// grapheme clusters); otherwise its start: whole characters only, white space at the cut
// dropped, ending in an ellipsis, `characters` at most with the ellipsis. Reads no more of
// `text` than a few times `characters` bytes, so a text of any length costs the same.
std::string elided(std::string_view text, std::size_t characters = rowLength);

}  // namespace dovede::ShownText

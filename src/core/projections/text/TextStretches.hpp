#pragma once

#include <cstddef>
#include <string_view>

// A view that shows a page-long text whole takes it in stretches as it scrolls into view,
// so asking for the whole costs what its first screens do. These are where a stretch ends.
namespace dovede::TextStretches {

// Where the stretch of UTF-8 `text` that starts at byte `from` ends: at most `most` bytes
// on, after the last space or line break in the stretch's second half, so the join falls
// where a line would wrap anyway, else after its last whole character. Never inside a
// character, never between a carriage return and its line feed (they are one break); at
// least one character on. The text's size when the rest fits.
std::size_t end(std::string_view text, std::size_t from, std::size_t most);

}  // namespace dovede::TextStretches

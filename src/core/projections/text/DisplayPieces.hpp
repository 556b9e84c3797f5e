#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A text editor lays a paragraph out whole, again on every keystroke and resize; a long
// one-line paragraph (a pasted log, a hash) then costs far more than its length, because
// the line layout looks ahead to the end of the word it is placing for every line it
// makes. An editor therefore holds a long paragraph as pieces for display, each laid out
// alone, and joins them again, unchanged, for what it saves: these are the places it cuts.
namespace dovede::DisplayPieces {

// The most UTF-16 units a piece holds when it is made.
inline constexpr std::size_t pieceUnits = 1'024;

// Where `paragraph` (no line breaks in it) is cut, as offsets in UTF-16 units, ascending,
// every piece at most `pieceUnits` long: after the last space in the piece's second half,
// so the cut falls where a line would wrap anyway, else after its last whole character
// (never inside a surrogate pair or a combined letter). Empty when the paragraph fits one
// piece.
std::vector<std::size_t> cuts(std::u16string_view paragraph);

}  // namespace dovede::DisplayPieces

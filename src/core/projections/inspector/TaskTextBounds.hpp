#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/workspace/TextField.hpp"

// Where text typed, pasted or dropped into a field of a teammate's text stops (a task's
// title or summary, a blocker's what, an assumption's title, a reason, a note, a comment):
// at the bound every road that writes the field keeps (TextFieldLimits). An addition that
// would pass the bound is cut after the last whole character that fits, and the field says
// so under it.
// Works on the editors' own UTF-16 text and reads no more of an addition than could be
// kept, so a 10 MB clipboard costs what a full summary does.
namespace dovede::TaskTextBounds {

struct Addition {
    // How many UTF-16 units of the addition go in: whole characters (grapheme clusters)
    // only, never half of a surrogate pair or of a combined letter.
    std::size_t keptUnits = 0;
    // The line shown under the field when something was left out.
    std::optional<std::string> notice;
};

// `text` is the field's whole text before the addition, `replaced` the part of it the
// addition takes the place of (the selection), `added` what is being put in. Text already
// past the limit (a teammate's, from before the limit) stays as it is; nothing is added to it.
Addition summaryAddition(std::u16string_view text, std::u16string_view replaced, std::u16string_view added);
Addition titleAddition(std::u16string_view text, std::u16string_view replaced, std::u16string_view added);
// The same for any field, by its row of the bounds' table.
Addition fieldAddition(TextField field, std::u16string_view text, std::u16string_view replaced,
                       std::u16string_view added);
// A rule as an editor holds it: one of the above.
using AdditionRule = std::function<Addition(std::u16string_view text, std::u16string_view replaced,
                                            std::u16string_view added)>;
// The rule of a field's editor.
AdditionRule ruleFor(TextField field);

// How many bytes from the start of UTF-8 `text` are kept when it is held to `maximum`
// Unicode scalars (`maximumScalars`) or bytes (`maximumBytes`): whole characters (grapheme
// clusters) only, as the editors cut an addition. Reads no more of the text than could be
// kept, so a text read back from a file at any length costs what a full field does.
std::size_t keptUTF8Scalars(std::string_view text, std::size_t maximum);
std::size_t keptUTF8Bytes(std::string_view text, std::size_t maximum);

// The text's length in UTF-8 bytes (a lone surrogate counts as the replacement character it
// is saved as) and in Unicode scalars.
std::size_t utf8Bytes(std::u16string_view text);
std::size_t scalars(std::u16string_view text);

}  // namespace dovede::TaskTextBounds

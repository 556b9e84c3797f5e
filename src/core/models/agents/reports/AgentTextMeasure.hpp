#pragma once

#include <cstddef>
#include <string_view>

// How the agent task state model measures the texts agents report. Lengths count
// user-perceived characters (extended grapheme clusters); blankness ignores white space
// and line breaks at both ends. No rule trims or shortens a stored text: trimming only
// decides blankness.
namespace dovede::agentTextMeasure {

// At most `limit` user-perceived characters.
bool fits(std::string_view text, std::size_t limit);

// At most `limit` user-perceived characters and not blank.
bool fitsNonBlank(std::string_view text, std::size_t limit);

// At most `limit` Unicode scalars (the measure of session and request texts).
bool fitsScalars(std::string_view text, std::size_t limit);

// Whether the text is a UUID in its 36-character form (8-4-4-4-12 hexadecimal digits of
// either case, separated by hyphens). Only tests the form; nothing is decoded.
bool isUUIDText(std::string_view text);

}  // namespace dovede::agentTextMeasure

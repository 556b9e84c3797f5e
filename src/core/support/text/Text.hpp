#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode-aware text helpers over UTF-8 strings. Invalid UTF-8 is never trusted:
// helpers that must decode it treat each bad byte as U+FFFD.
namespace dovede::text {

// Removes white space and line-break characters, as Unicode classes them, from both ends.
std::string trimmed(std::string_view text);
// The same part of the text, without copying it.
std::string_view trimmedView(std::string_view text);
// Whether the text is empty after trimming.
bool isBlank(std::string_view text);

// Whether a code point is white space or a line break (Unicode White_Space).
bool isWhitespaceOrNewline(char32_t codePoint);

// Canonical composition (NFC).
std::string nfc(std::string_view text);
// Equality under canonical equivalence: the two texts are equal after NFC.
bool canonicallyEqual(std::string_view lhs, std::string_view rhs);

// Full Unicode case folding, for case-insensitive comparison.
std::string caseFolded(std::string_view text);
// Locale-independent Unicode lower and upper casing.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

bool isValidUTF8(std::string_view text);
// Number of Unicode scalars (code points).
std::size_t unicodeScalarCount(std::string_view text);
// Number of user-perceived characters (extended grapheme clusters). ASCII text without
// carriage returns is counted without asking ICU.
std::size_t graphemeCount(std::string_view text);
// The first user-perceived character (extended grapheme cluster); empty for empty text.
std::string firstGrapheme(std::string_view text);
// The longest run of whole user-perceived characters from the start whose Unicode scalars
// number at most `limit`: a character that would cross the limit is left out whole, with
// everything after it.
std::string prefixWithinScalarLimit(std::string_view text, std::size_t limit);

}  // namespace dovede::text

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How every stage of an import trims, normalizes, measures and compares text. Texts are
// UTF-8; a byte that is not part of a well-formed sequence is never trimmed.
namespace dovede::ImportNormalization {

// The trim set: the space separators (Zs), U+2028 (Zl), U+2029 (Zp), U+0009 to U+000D and
// U+0085. No-break spaces are in it; zero-width characters are not.
bool isTrimmed(char32_t codePoint);

// The text without trim-set characters at either end; inner ones stay.
std::string_view trimmedView(std::string_view text);
std::string trimmed(std::string_view text);
// Empty after trimming.
bool isBlank(std::string_view text);

// Normalization Form C.
std::string nfc(std::string_view text);
// Trimmed, then NFC; letter case kept. Project names and generic status values.
std::string genericIdentity(std::string_view text);
// Trimmed, NFC, then Unicode default case folding (no Turkic rule). Headers and the Jira
// preset's known names.
std::string header(std::string_view text);
// The same function as `header`.
std::string jiraIdentity(std::string_view text);

// Unicode scalar values (code points).
std::size_t scalarCount(std::string_view text);
// UTF-8 bytes.
inline std::size_t byteCount(std::string_view text) { return text.size(); }

// Equal under canonical equivalence: identical after NFC.
bool canonicallyEqual(std::string_view lhs, std::string_view rhs);

}  // namespace dovede::ImportNormalization

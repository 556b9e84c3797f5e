/*
 * Trims, normalizes and compares UTF-8 text for the import. trimmedView is the base: it decodes
 * one sequence at a time from each end and narrows a view without copying, and the blank test, the
 * identities and the header form all start from it. Normalization and full case folding are left
 * to the text helpers.
 */
#include "core/importing/ImportNormalization.hpp"

#include "core/support/text/Text.hpp"
#include "core/support/text/Utf8Sequence.hpp"

namespace dovede::ImportNormalization {
namespace {

// Decodes the well-formed UTF-8 sequence starting at `at`; 0 length when there is none.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// `at` must lie inside the text, because the first byte is read unchecked.
Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (bytes[at] < 0x80) return {bytes[at], 1};
    const std::size_t length = utf8::wellFormedLength(bytes, at, text.size());
    if (length == 0) return {};
    // The mask strips the length bits of the lead byte, and each later byte adds six bits. C2 A0
    // gives 2, then 2 * 64 + 32 = 160, which is U+00A0.
    char32_t value = bytes[at] & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (bytes[at + k] & 0x3F);
    return {value, length};
}

// The start of the sequence that ends right before `end`, or `end` when none does.
std::size_t previousStart(std::string_view text, std::size_t begin, std::size_t end) {
    // Needs `end` greater than `begin`. The result is only a candidate, which trimmedView confirms
    // by decoding it.
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return start;
}

bool isASCII(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

}  // namespace

bool isTrimmed(char32_t c) {
    // Other control characters, such as U+0000 and U+001F, are not trimmed.
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    switch (c) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0x2028:
        case 0x2029: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

// The result points into the caller's bytes, so it must not outlive them.
std::string_view trimmedView(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Decoded decoded = decodeAt(text, begin);
        if (decoded.length == 0 || !isTrimmed(decoded.codePoint)) break;
        begin += decoded.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = previousStart(text, begin, end);
        const Decoded decoded = decodeAt(text, start);
        // The sequence must end exactly at `end`. For a space followed by a stray 0x80, the step
        // back lands on the space, whose length 1 is not 2, so both bytes stay.
        if (decoded.length != end - start || !isTrimmed(decoded.codePoint)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string trimmed(std::string_view text) { return std::string(trimmedView(text)); }

bool isBlank(std::string_view text) { return trimmedView(text).empty(); }

std::string nfc(std::string_view text) { return text::nfc(text); }

std::string genericIdentity(std::string_view text) { return text::nfc(trimmedView(text)); }

std::string header(std::string_view text) {
    const std::string_view core = trimmedView(text);
    // A shortcut with the same result: NFC leaves ASCII unchanged, and default case folding only
    // lowers A to Z there.
    if (isASCII(core)) {
        std::string folded(core);
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return folded;
    }
    return text::caseFolded(text::nfc(core));
}

std::string jiraIdentity(std::string_view text) { return header(text); }

std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    // Counts every byte that is not a continuation byte, so C3 A9 counts as one. Nothing is
    // validated: a stray continuation byte adds nothing.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

bool canonicallyEqual(std::string_view lhs, std::string_view rhs) { return text::canonicallyEqual(lhs, rhs); }

}  // namespace dovede::ImportNormalization

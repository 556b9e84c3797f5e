#include "core/importing/ImportNormalization.hpp"

#include "core/support/Text.hpp"

namespace dovede::ImportNormalization {
namespace {

// Decodes the well-formed UTF-8 sequence starting at `at`; 0 length when there is none.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {};
    }
    if (text.size() - at < length) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(at + k);
        if ((next & 0xC0) != 0x80) return {};
        value = (value << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

// The start of the sequence that ends right before `end`, or `end` when none does.
std::size_t previousStart(std::string_view text, std::size_t begin, std::size_t end) {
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
    if (isASCII(core)) {
        std::string folded(core);
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return folded;
    }
    // Folding can leave a text that is no longer composed (a folded letter before a mark),
    // and composing can leave one that folds further; the fold of the composed text is what
    // every caller compares, so both sides of a comparison take the same path.
    return text::caseFolded(text::nfc(core));
}

std::string jiraIdentity(std::string_view text) { return header(text); }

std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

bool canonicallyEqual(std::string_view lhs, std::string_view rhs) { return text::canonicallyEqual(lhs, rhs); }

}  // namespace dovede::ImportNormalization

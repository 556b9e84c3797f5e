#include "core/support/text/ShownName.hpp"

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/text/Utf8Sequence.hpp"

namespace dovede::ShownName {

namespace {

char32_t shownCodePoint(const unsigned char* bytes, std::size_t length) {
    if (length == 2) return char32_t(bytes[0] & 0x1F) << 6 | char32_t(bytes[1] & 0x3F);
    if (length == 3) return char32_t(bytes[0] & 0x0F) << 12 | char32_t(bytes[1] & 0x3F) << 6 | char32_t(bytes[2] & 0x3F);
    return char32_t(bytes[0] & 0x07) << 18 | char32_t(bytes[1] & 0x3F) << 12 | char32_t(bytes[2] & 0x3F) << 6 |
           char32_t(bytes[3] & 0x3F);
}

bool isNameLineBreak(char32_t codePoint) { return codePoint == 0x2028 || codePoint == 0x2029; }

// Calls `visit(codePoint, bytes)` for each character; a byte that is not UTF-8 is given as
// U+FFFD with an empty text. Stops when `visit` answers false.
template <typename Visit>
void eachNameCharacter(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        char32_t codePoint = bytes[at];
        std::string_view piece = text.substr(at, 1);
        if (bytes[at] >= 0x80) {
            length = utf8::wellFormedLength(bytes, at, text.size());
            if (length == 0) {
                length = 1;
                codePoint = 0xFFFD;
                piece = {};
            } else {
                codePoint = shownCodePoint(bytes + at, length);
                piece = text.substr(at, length);
            }
        }
        if (!visit(codePoint, piece)) return;
        at += length;
    }
}

}  // namespace

bool isHidden(char32_t codePoint) {
    return IsolatedText::isControl(codePoint) || IsolatedText::isBidiControl(codePoint) ||
           isNameLineBreak(codePoint);
}

bool holdsControl(std::string_view text) {
    bool found = false;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view piece) {
        found = piece.empty() || IsolatedText::isControl(codePoint) || isNameLineBreak(codePoint);
        return !found;
    });
    return found;
}

bool holdsDirectionControl(std::string_view text) {
    bool found = false;
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view) {
        found = IsolatedText::isBidiControl(codePoint);
        return !found;
    });
    return found;
}

std::optional<std::string_view> personNameFault(std::string_view name) {
    if (holdsControl(name)) return controlSentence;
    if (holdsDirectionControl(name)) return directionSentence;
    const std::string trimmed = text::trimmed(name);
    if (trimmed.empty()) return requiredSentence;
    if (text::unicodeScalarCount(trimmed) > maximumPersonNameLength) return tooLongSentence;
    return std::nullopt;
}

std::string cleaned(std::string_view text, std::size_t maximumScalars) {
    std::string kept;
    kept.reserve(text.size());
    eachNameCharacter(text, [&](char32_t codePoint, std::string_view piece) {
        if (!piece.empty() && !isHidden(codePoint)) kept.append(piece);
        return true;
    });
    return text::trimmed(text::prefixWithinScalarLimit(text::trimmed(kept), maximumScalars));
}

}  // namespace dovede::ShownName

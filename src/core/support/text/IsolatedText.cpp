#include "core/support/text/IsolatedText.hpp"

#include <cstdio>

#include "core/support/text/Utf8Sequence.hpp"

namespace dovede::IsolatedText {

namespace {

constexpr std::string_view firstStrongIsolate = "\u2068";
constexpr std::string_view popDirectionalIsolate = "\u2069";
constexpr std::string_view replacement = "\uFFFD";

char32_t decode(const unsigned char* bytes, std::size_t length) {
    if (length == 2) return char32_t(bytes[0] & 0x1F) << 6 | char32_t(bytes[1] & 0x3F);
    if (length == 3) return char32_t(bytes[0] & 0x0F) << 12 | char32_t(bytes[1] & 0x3F) << 6 | char32_t(bytes[2] & 0x3F);
    return char32_t(bytes[0] & 0x07) << 18 | char32_t(bytes[1] & 0x3F) << 12 | char32_t(bytes[2] & 0x3F) << 6 |
           char32_t(bytes[3] & 0x3F);
}

std::string writtenOut(char32_t codePoint) {
    char written[16];
    std::snprintf(written, sizeof written, "[U+%04X]", static_cast<unsigned>(codePoint));
    return written;
}

}  // namespace

bool isControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

bool isBidiControl(char32_t codePoint) {
    return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
           (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

std::string withVisibleControls(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        if (bytes[at] < 0x80) {
            if (isControl(bytes[at])) {
                result += writtenOut(bytes[at]);
            } else {
                result.push_back(text[at]);
            }
            ++at;
            continue;
        }
        const std::size_t length = utf8::wellFormedLength(bytes, at, text.size());
        if (length == 0) {
            result += replacement;
            ++at;
            continue;
        }
        const char32_t codePoint = decode(bytes + at, length);
        if (isBidiControl(codePoint) || isControl(codePoint)) {
            result += writtenOut(codePoint);
        } else {
            result.append(text.substr(at, length));
        }
        at += length;
    }
    return result;
}

std::string isolated(std::string_view text) {
    std::string result(firstStrongIsolate);
    result += withVisibleControls(text);
    result += popDirectionalIsolate;
    return result;
}

}  // namespace dovede::IsolatedText

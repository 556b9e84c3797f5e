#include "core/support/AttachmentPathComponentSanitizer.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <vector>

#include "core/support/Text.hpp"

namespace dovede::AttachmentPathComponentSanitizer {

namespace {

bool isReplaced(UChar32 c) {
    if (c == U'/' || c == U'\\' || c == U':') return true;
    const auto category = u_charType(c);
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR;
}

void appendUTF8(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    // U+FFFD stands in for bad bytes, so every code point here is valid and fits.
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buffer), length, c);
    out.append(buffer, static_cast<std::size_t>(length));
}

bool isEdgeTrimmed(char c) { return c == '.' || c == ' ' || c == '-'; }

}  // namespace

std::optional<std::string> sanitized(std::string_view name) {
    const std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) return std::nullopt;

    // Replace, then split at "-" dropping empty pieces: every run of hyphens, original
    // or introduced, becomes one, and none is left at either end.
    std::string replaced;
    replaced.reserve(trimmedName.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(trimmedName.data());
    const auto length = static_cast<int32_t>(trimmedName.size());
    for (int32_t offset = 0; offset < length;) {
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, offset, length, c);
        if (isReplaced(c)) {
            replaced.push_back('-');
        } else {
            appendUTF8(replaced, c);
        }
    }
    std::string joined;
    joined.reserve(replaced.size());
    bool pendingHyphen = false;
    for (char c : replaced) {
        if (c == '-') {
            pendingHyphen = !joined.empty();
            continue;
        }
        if (pendingHyphen) joined.push_back('-');
        pendingHyphen = false;
        joined.push_back(c);
    }

    std::size_t start = 0;
    std::size_t end = joined.size();
    while (start < end && isEdgeTrimmed(joined[start])) ++start;
    while (end > start && isEdgeTrimmed(joined[end - 1])) --end;
    if (start == end) return std::nullopt;
    return joined.substr(start, end - start);
}

}  // namespace dovede::AttachmentPathComponentSanitizer

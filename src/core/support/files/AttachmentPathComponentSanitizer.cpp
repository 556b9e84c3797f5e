/*
 * Builds a file name component in one pass over the decoded scalars, then trims its edges and
 * limits its length. A run of hyphens and replaced characters becomes a single pending hyphen,
 * written only when another scalar follows. For example, "../a:/b.txt" becomes "..-a-b.txt" in the
 * pass and "a-b.txt" after trimming.
 */
#include "core/support/files/AttachmentPathComponentSanitizer.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/support/text/Text.hpp"

namespace dovede::AttachmentPathComponentSanitizer {
namespace {

bool isReplaced(UChar32 c) {
    if (c == U'/' || c == U'\\' || c == U':') return true;
    const auto category = u_charType(c);
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR;
}

bool isEdgeTrimmed(char c) { return c == '.' || c == ' ' || c == '-'; }

std::string trimmedEdges(std::string_view text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && isEdgeTrimmed(text[start])) ++start;
    while (end > start && isEdgeTrimmed(text[end - 1])) --end;
    return std::string(text.substr(start, end - start));
}

void appendUTF8(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buffer), length, U8_MAX_LENGTH, c, error);
    if (!error) out.append(buffer, static_cast<std::size_t>(length));
}

// Cuts a valid UTF-8 text to at most `limit` bytes without splitting a scalar.
std::string_view prefixOfBytes(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // `text[end]` is the first byte left out; while it is a continuation byte (10xxxxxx), the cut
    // would split a scalar, so it moves back. With limit 250 and a three-byte scalar at 249 to
    // 251, the cut lands at 249.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::optional<std::string> sanitized(std::string_view component) {
    const std::string trimmed = text::trimmed(component);
    if (trimmed.empty()) return std::nullopt;

    // Replace the unsafe scalars by hyphens, then collapse hyphen runs: split at "-",
    // drop empty pieces, join with "-". Bad UTF-8 bytes read as U+FFFD.
    std::string joined;
    bool pendingHyphen = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(trimmed.data());
    const auto length = static_cast<int32_t>(trimmed.size());
    for (int32_t offset = 0; offset < length;) {
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, offset, length, c);
        if (c == U'-' || isReplaced(c)) {
            pendingHyphen = true;
            continue;
        }
        // Skipped while `joined` is empty, so a leading run leaves no hyphen; a trailing run never
        // gets here.
        if (pendingHyphen && !joined.empty()) joined.push_back('-');
        pendingHyphen = false;
        appendUTF8(joined, c);
    }

    std::string result = trimmedEdges(joined);
    // The cut can leave a full stop, space or hyphen at the new end, hence the second trim. It
    // removes only one-byte characters, so the text stays valid UTF-8.
    if (result.size() > maximumByteLength) result = trimmedEdges(prefixOfBytes(result, maximumByteLength));
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace dovede::AttachmentPathComponentSanitizer

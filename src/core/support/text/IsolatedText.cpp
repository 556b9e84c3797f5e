/*
 * Turns foreign text into a form that cannot disturb the sentence around it, by one pass in
 * `writeVisible` that the public text functions share. The pass reads the text one UTF-8 sequence
 * at a time, turns each into a piece (the character itself, a written-out code, a replacement mark
 * or nothing) and appends the piece while a limit allows. The callers differ in that limit, in
 * whether controls are dropped, and in the isolate marks and ellipsis they put around the result.
 */
#include "core/support/text/IsolatedText.hpp"

#include <cstdio>

#include "core/support/text/Utf8Sequence.hpp"

namespace dovede::IsolatedText {

namespace {

constexpr std::string_view firstStrongIsolate = "\u2068";
constexpr std::string_view popDirectionalIsolate = "\u2069";
constexpr std::string_view replacement = "\uFFFD";

// Expects a well-formed sequence of two to four bytes; `writeVisible` handles ASCII itself and has
// the length checked first. The bytes E2 80 AE give 0x2000 | 0x00 | 0x2E, which is U+202E.
char32_t decode(const unsigned char* bytes, std::size_t length) {
    if (length == 2) return char32_t(bytes[0] & 0x1F) << 6 | char32_t(bytes[1] & 0x3F);
    if (length == 3) return char32_t(bytes[0] & 0x0F) << 12 | char32_t(bytes[1] & 0x3F) << 6 | char32_t(bytes[2] & 0x3F);
    return char32_t(bytes[0] & 0x07) << 18 | char32_t(bytes[1] & 0x3F) << 12 | char32_t(bytes[2] & 0x3F) << 6 |
           char32_t(bytes[3] & 0x3F);
}

std::string writtenOut(char32_t codePoint) {
    // The longest form, "[U+10FFFF]", takes 10 characters and a terminating zero, so 16 bytes are
    // enough.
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

bool isLineSeparator(char32_t codePoint) { return codePoint == 0x2028 || codePoint == 0x2029; }

namespace {

// Writes the shown form of `text` into `result`, while it holds at most `limit` code points.
// When some of `text` does not fit, the shown form is cut back, between two shown pieces,
// to at most `limit` - 1 code points (room for the mark of the cut) and the answer is true.
bool writeVisible(std::string_view text, std::string& result, std::size_t limit, bool dropsControls = false) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t shown = 0;
    // How much of `result` holds at most `limit` - 1 code points of this text.
    std::size_t roomForMark = result.size();
    std::size_t at = 0;
    while (at < text.size()) {
        std::string piece;
        std::size_t pieceLength = 1;
        std::size_t consumed = 1;
        if (bytes[at] < 0x80) {
            if (isControl(bytes[at])) {
                if (!dropsControls) piece = writtenOut(bytes[at]);
                // The written-out form is ASCII, so its bytes are its characters: 8 for
                // "[U+000A]", and 0 when controls are dropped.
                pieceLength = piece.size();
            } else {
                piece.assign(1, text[at]);
            }
        } else if (const std::size_t length = utf8::wellFormedLength(bytes, at, text.size()); length == 0) {
            // One bad byte is consumed at a time, so reading picks up again at the next byte that
            // starts a well-formed sequence.
            piece = replacement;
        } else {
            const char32_t codePoint = decode(bytes + at, length);
            consumed = length;
            if (isBidiControl(codePoint) || isControl(codePoint) || isLineSeparator(codePoint)) {
                if (!dropsControls) piece = writtenOut(codePoint);
                pieceLength = piece.size();
            } else {
                piece.assign(text.substr(at, length));
            }
        }
        // A piece goes in whole or not at all. With a limit of 3, "abcd" has `roomForMark` just
        // after "ab" when "d" no longer fits, so the result is cut to "ab" and the caller's
        // ellipsis becomes the third character; "abc" stays whole.
        if (shown + pieceLength > limit) {
            result.resize(roomForMark);
            return true;
        }
        result += piece;
        shown += pieceLength;
        if (shown < limit) roomForMark = result.size();
        at += consumed;
    }
    return false;
}

}  // namespace

std::string withVisibleControls(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    writeVisible(text, result, static_cast<std::size_t>(-1));
    return result;
}

std::string withoutControls(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    writeVisible(text, result, static_cast<std::size_t>(-1), true);
    return result;
}

std::string isolated(std::string_view text) {
    std::string result(firstStrongIsolate);
    // An isolate control inside the text is written out here, so it cannot close the outer isolate
    // early.
    result += withVisibleControls(text);
    result += popDirectionalIsolate;
    return result;
}

std::string bounded(std::string_view text) {
    constexpr std::string_view ellipsis = "\u2026";
    std::string result(firstStrongIsolate);
    if (writeVisible(text, result, boundedLength)) result += ellipsis;
    result += popDirectionalIsolate;
    return result;
}

std::string quotedReason(std::string_view text) {
    constexpr std::string_view ellipsis = "\u2026";
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    text.remove_prefix(first);
    // `first` was found, so a last such character exists too. For "ok  " the size is 4 and the
    // last is at 1, so 4 - 1 - 1 = 2 bytes go.
    text.remove_suffix(text.size() - 1 - text.find_last_not_of(space));
    std::string result(firstStrongIsolate);
    if (writeVisible(text, result, reasonLength)) result += ellipsis;
    result += popDirectionalIsolate;
    return result;
}

}  // namespace dovede::IsolatedText

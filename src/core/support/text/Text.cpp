/*
 * Trims, normalises, changes the case of, checks, counts and cuts UTF-8 text. Trimming, the blank
 * test, the UTF-8 check and scalar counting decode the bytes in place; normalisation, case changes
 * and grapheme work convert to ICU's UTF-16 string first, and back where they return text. Several
 * functions answer plain ASCII without ICU, and each such shortcut must give what the full path
 * would. Sizes and offsets are narrowed to int32_t, so a text has to fit that range. What lasts
 * between calls is one break iterator per thread in each grapheme function, which is given the new
 * text before it is moved.
 */
#include "core/support/text/Text.hpp"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace dovede::text {
namespace {

// Ill-formed bytes become U+FFFD here, so a text that goes through this and `toUTF8` comes back as
// valid UTF-8 but not byte for byte as it was.
icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool isPlainASCII(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

// Decodes one code point at `offset`, advancing it; bad bytes decode as U+FFFD.
char32_t nextCodePoint(std::string_view text, int32_t& offset) {
    UChar32 c = 0;
    // Moves `offset` on by at least one byte even for bad input, which is what ends the callers'
    // loops. `offset` must be below the size on entry.
    U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(text.data()), offset, static_cast<int32_t>(text.size()), c);
    return static_cast<char32_t>(c);
}

}  // namespace

bool isWhitespaceOrNewline(char32_t codePoint) {
    return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_WHITE_SPACE) != 0;
}

std::string trimmed(std::string_view text) { return std::string(trimmedView(text)); }

// The view points into the caller's bytes and is good only as long as they are. In a text of white
// space alone the first loop reaches the end, the second never runs, and the result is empty.
std::string_view trimmedView(std::string_view text) {
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        // Decoding moves a copy, so `start` stays before the first character that is not white
        // space.
        int32_t next = start;
        if (!isWhitespaceOrNewline(nextCodePoint(text, next))) break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        // `start` is the lower bound, so stepping back never reads into the white space already
        // dropped.
        U8_PREV_OR_FFFD(reinterpret_cast<const uint8_t*>(text.data()), start, previous, c);
        if (!isWhitespaceOrNewline(static_cast<char32_t>(c))) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

bool isBlank(std::string_view text) {
    // An ASCII character settles it without decoding: among them only the tab, the line
    // breaks and the space are white space.
    std::size_t ascii = 0;
    for (; ascii < text.size(); ++ascii) {
        const auto c = static_cast<unsigned char>(text[ascii]);
        if (c >= 0x80) break;
        if (c != ' ' && (c < '\t' || c > '\r')) return false;
    }
    // Everything before this point was ASCII white space, so decoding starts on a character
    // boundary; if the first loop used up the text, this one does not run.
    auto offset = static_cast<int32_t>(ascii);
    const auto length = static_cast<int32_t>(text.size());
    while (offset < length) {
        if (!isWhitespaceOrNewline(nextCodePoint(text, offset))) return false;
    }
    return true;
}

std::string nfc(std::string_view text) {
    // ASCII is already in NFC. If ICU fails below, the text is returned as it came.
    if (isPlainASCII(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString normalized = normalizer->normalize(toUnicode(text), status);
    if (U_FAILURE(status)) return std::string(text);
    return toUTF8(normalized);
}

bool canonicallyEqual(std::string_view lhs, std::string_view rhs) {
    if (lhs == rhs) return true;
    // Composing a text to NFC changes its UTF-8 length by at most three times either way,
    // so texts whose lengths are further apart are never equal, and a page-long text is
    // not normalised only to learn that it differs from a short one.
    const std::size_t shorter = std::min(lhs.size(), rhs.size());
    const std::size_t longer = std::max(lhs.size(), rhs.size());
    // Three times either way for each text gives the nine: against 2 bytes, 18 are still compared
    // and 19 are not. An empty text differs from every other at once.
    if (longer > 9 * shorter) return false;
    if (isPlainASCII(lhs) && isPlainASCII(rhs)) return false;
    return nfc(lhs) == nfc(rhs);
}

std::string caseFolded(std::string_view text) {
    // Full folding can change the length: "ß" becomes "ss".
    icu::UnicodeString unicode = toUnicode(text);
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    return toUTF8(unicode);
}

std::string lowercased(std::string_view text) {
    // ASCII letters are the only ASCII characters the root locale's mapping changes.
    if (isPlainASCII(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString unicode = toUnicode(text);
    unicode.toLower(icu::Locale::getRoot());
    return toUTF8(unicode);
}

std::string uppercased(std::string_view text) {
    if (isPlainASCII(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return out;
    }
    icu::UnicodeString unicode = toUnicode(text);
    // The root locale keeps the result the same whatever language the machine is set to. The text
    // can grow: "ß" becomes "SS".
    unicode.toUpper(icu::Locale::getRoot());
    return toUTF8(unicode);
}

bool isValidUTF8(std::string_view text) {
    int32_t offset = 0;
    const auto length = static_cast<int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    while (offset < length) {
        UChar32 c = 0;
        // This form of the macro yields a negative value for an ill-formed sequence, so a U+FFFD
        // really present in the text still passes.
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::size_t unicodeScalarCount(std::string_view text) {
    std::size_t count = 0;
    int32_t offset = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (offset < length) {
        nextCodePoint(text, offset);
        ++count;
    }
    return count;
}

std::size_t graphemeCount(std::string_view text) {
    // A carriage return and line feed make one character: "a\r\nb" is 4 bytes but 3 characters, so
    // the byte count holds only without '\r'.
    if (isPlainASCII(text) && text.find('\r') == std::string_view::npos) return text.size();
    UErrorCode status = U_ZERO_ERROR;
    // Built on a thread's first call and kept, since creating one is costly and one iterator
    // cannot serve two threads at once. `status` matters only on that call; a null iterator leads
    // to the scalar count.
    thread_local std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (!iterator) return unicodeScalarCount(text);
    icu::UnicodeString unicode = toUnicode(text);
    iterator->setText(unicode);
    std::size_t count = 0;
    iterator->first();
    while (iterator->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

std::string firstGrapheme(std::string_view text) {
    if (text.empty()) return {};
    // An ASCII letter followed by ASCII cannot carry a combining mark.
    const auto ascii = [&](std::size_t index) { return static_cast<unsigned char>(text[index]) < 0x80; };
    // "ab" gives "a" here, while "e" followed by U+0301 goes on to the iterator, which keeps the
    // accent. '\r' is left out because a line feed may belong to it.
    if (ascii(0) && text[0] != '\r' && (text.size() == 1 || ascii(1))) return std::string(text.substr(0, 1));
    UErrorCode status = U_ZERO_ERROR;
    thread_local std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    icu::UnicodeString unicode = toUnicode(text);
    if (!iterator) {
        // Without an iterator the first code point is taken, with both halves of a surrogate pair.
        const int32_t end = unicode.moveIndex32(0, 1);
        return toUTF8(unicode.tempSubString(0, end));
    }
    iterator->setText(unicode);
    iterator->first();
    const int32_t end = iterator->next();
    return toUTF8(unicode.tempSubString(0, end == icu::BreakIterator::DONE ? unicode.length() : end));
}

std::string prefixWithinScalarLimit(std::string_view text, std::size_t limit) {
    if (isPlainASCII(text) && text.find('\r') == std::string_view::npos) {
        return std::string(text.substr(0, std::min(limit, text.size())));
    }
    icu::UnicodeString unicode = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    thread_local std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    std::size_t scalars = 0;
    int32_t kept = 0;
    // Takes the character from `kept` to `end` only if all its scalars fit, and otherwise changes
    // nothing. With limit 3, "ab" then "e" and U+0301 stops at "ab", as 2 + 2 is over 3; "\r\n"
    // with limit 1 gives an empty text.
    const auto keep = [&](int32_t end) {
        const auto count = static_cast<std::size_t>(unicode.countChar32(kept, end - kept));
        if (scalars + count > limit) return false;
        scalars += count;
        kept = end;
        return true;
    };
    if (iterator) {
        iterator->setText(unicode);
        iterator->first();
        for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
            if (!keep(end)) break;
        }
    } else {
        // The condition does the work: `keep` moves `kept` on by one code point until the limit or
        // the end. In this fallback a mark can be cut from its letter.
        while (kept < unicode.length() && keep(unicode.moveIndex32(kept, 1))) {
        }
    }
    return toUTF8(unicode.tempSubString(0, kept));
}

}  // namespace dovede::text

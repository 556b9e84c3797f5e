#include "core/support/text/ShownText.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace dovede::ShownText {

namespace {

constexpr std::string_view ellipsis = "\u2026";

// The bytes read to find the first `characters` characters: enough for four-byte letters
// each carrying a few marks. A run of marks longer than that shows fewer characters.
std::size_t windowBytes(std::size_t characters) { return characters * 16 + 16; }

struct Start {
    icu::UnicodeString unicode;
    // Where each whole character read ends, in UTF-16 units, at most `characters + 1` of them.
    std::vector<int32_t> ends;
    // The window held the whole text, so its last character is whole too.
    bool whole = false;
};

Start startOf(std::string_view text, std::size_t characters) {
    Start start;
    const std::string_view window = text.substr(0, std::min(text.size(), windowBytes(characters)));
    start.whole = window.size() == text.size();
    start.unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(window.data(), static_cast<int32_t>(window.size())));
    UErrorCode status = U_ZERO_ERROR;
    thread_local std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const int32_t length = start.unicode.length();
    const auto add = [&](int32_t end) {
        // The last character of a cut window may go on past it (a mark, a split sequence).
        if (end == length && !start.whole) return false;
        start.ends.push_back(end);
        return start.ends.size() <= characters;
    };
    if (iterator) {
        iterator->setText(start.unicode);
        iterator->first();
        for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
            if (!add(end)) break;
        }
        iterator->setText(icu::UnicodeString());
    } else {
        for (int32_t at = 0; at < length;) {
            at = start.unicode.moveIndex32(at, 1);
            if (!add(at)) break;
        }
    }
    return start;
}

}  // namespace

bool isElided(std::string_view text, std::size_t characters) {
    if (text.size() <= characters) return false;
    const Start start = startOf(text, characters);
    return !start.whole || start.ends.size() > characters;
}

std::string elided(std::string_view text, std::size_t characters) {
    if (text.size() <= characters) return std::string(text);
    const Start start = startOf(text, characters);
    if (start.whole && start.ends.size() <= characters) return std::string(text);
    const std::size_t kept = std::min(start.ends.size(), characters == 0 ? 0 : characters - 1);
    int32_t end = kept == 0 ? 0 : start.ends[kept - 1];
    while (end > 0) {
        const UChar32 last = start.unicode.char32At(end - 1);
        if (!u_isUWhiteSpace(last)) break;
        end = start.unicode.moveIndex32(end, -1);
    }
    std::string result;
    start.unicode.tempSubString(0, end).toUTF8String(result);
    result += ellipsis;
    return result;
}

}  // namespace dovede::ShownText

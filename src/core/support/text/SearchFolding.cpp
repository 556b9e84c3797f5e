/*
 * Folds text for search along two paths: plain byte work for ASCII, and ICU for the rest, which
 * decomposes the text, drops its non-spacing marks, folds case and composes it again. If ICU
 * fails, the text is just trimmed and lower-cased, and so keeps its accents.
 */
#include "core/support/text/SearchFolding.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "core/support/text/Text.hpp"

namespace dovede::text {

namespace {

bool isASCII(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string searchFolded(std::string_view text) {
    // Most names are ASCII, and a keystroke folds the query every time: keep ICU out of it.
    if (isASCII(text)) {
        std::string folded = trimmed(text);
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return folded;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return lowercased(trimmed(text));
    icu::UnicodeString decomposed =
        nfd->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
                       status);
    // Accents are the non-spacing marks a decomposition splits off.
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        // "É" decomposes to "E" and U+0301; the mark is skipped and the "E" stays.
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        i += U16_LENGTH(c);
    }
    bare.foldCase(U_FOLD_CASE_DEFAULT);
    // Composing rejoins what the decomposition split into parts that are not marks, such as Hangul
    // syllables. A failure of the earlier `normalize` is still in `status`, so the check below
    // covers both calls.
    icu::UnicodeString composed = nfc->normalize(bare, status);
    if (U_FAILURE(status)) return lowercased(trimmed(text));
    std::string out;
    composed.toLower().toUTF8String(out);
    return trimmed(out);
}

}  // namespace dovede::text

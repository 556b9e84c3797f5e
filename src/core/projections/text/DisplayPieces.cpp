/*
 * Walks a long paragraph piece by piece, each cut becoming the next start. A space is preferred,
 * then a character boundary from ICU, then a bare unit offset.
 */
#include "core/projections/text/DisplayPieces.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace dovede::DisplayPieces {

namespace {

bool isTrail(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::vector<std::size_t> cuts(std::u16string_view paragraph) {
    std::vector<std::size_t> places;
    if (paragraph.size() <= pieceUnits) return places;
    UErrorCode status = U_ZERO_ERROR;
    // Created once per thread and reused; the null checks below let cutting go on without it.
    thread_local std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Aliases the paragraph; nothing is copied.
    const icu::UnicodeString alias(false, paragraph.data(), static_cast<int32_t>(paragraph.size()));
    if (characters) characters->setText(alias);
    std::size_t start = 0;
    while (paragraph.size() - start > pieceUnits) {
        const std::size_t end = start + pieceUnits;
        std::size_t cut = 0;
        // In the first piece `at` runs from 1024 down to 513; a space at index 1023 gives cut
        // 1024, so it stays with the earlier piece.
        for (std::size_t at = end; at > start + pieceUnits / 2; --at) {
            if (paragraph[at - 1] == u' ') {
                cut = at;
                break;
            }
        }
        if (cut == 0 && characters) {
            // Finds the last boundary at or before `end`. One not past `start` is refused, since
            // the loop would stop advancing.
            const int32_t before = characters->preceding(static_cast<int32_t>(end) + 1);
            if (before != icu::BreakIterator::DONE && static_cast<std::size_t>(before) > start) cut = static_cast<std::size_t>(before);
        }
        if (cut == 0) cut = isTrail(paragraph[end]) ? end - 1 : end;
        places.push_back(cut);
        start = cut;
    }
    // The iterator keeps a reference to the alias, which goes now.
    if (characters) characters->setText(icu::UnicodeString());
    return places;
}

}  // namespace dovede::DisplayPieces

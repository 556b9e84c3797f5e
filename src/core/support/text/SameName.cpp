/*
 * Reduces a name to a comparison form with ICU, and calls two names the same when their forms are
 * equal byte for byte. Folding comes before the white space pass, so spaces that NFKC rewrites are
 * collapsed with the rest.
 */
#include "core/support/text/SameName.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>

namespace dovede::SameName {

std::string form(std::string_view name) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
    // ICU keeps the one instance; asking for it again costs a look-up.
    UErrorCode status = U_ZERO_ERROR;
    // If ICU fails here, the text goes on unfolded: white space is still collapsed, but letter
    // case then counts.
    if (const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCCasefoldInstance(status); U_SUCCESS(status)) {
        icu::UnicodeString folded = normalizer->normalize(text, status);
        if (U_SUCCESS(status)) text = std::move(folded);
    }
    icu::UnicodeString collapsed;
    bool gap = false;
    for (std::int32_t at = 0; at < text.length();) {
        const UChar32 c = text.char32At(at);
        at += U16_LENGTH(c);
        if (u_isUWhiteSpace(c)) {
            gap = true;
            continue;
        }
        // A gap is written when the next character arrives, so white space at either end leaves
        // nothing: "  Jo   Ann " gives "jo ann".
        if (gap && !collapsed.isEmpty()) collapsed.append(UChar32(' '));
        gap = false;
        collapsed.append(c);
    }
    std::string out;
    collapsed.toUTF8String(out);
    return out;
}

bool same(std::string_view lhs, std::string_view rhs) {
    const std::string left = form(lhs);
    return !left.empty() && left == form(rhs);
}

}  // namespace dovede::SameName

/*
 * Orders identifier texts by their canonically composed forms, so two spellings of the same
 * accented letter compare equal.
 */
#include "core/models/workspace/IdentifierTextOrder.hpp"

#include <algorithm>

#include "core/support/text/Text.hpp"

namespace dovede::identifier_text_order {

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int compare(std::string_view lhs, std::string_view rhs) {
    if (isASCII(lhs) && isASCII(rhs)) return lhs.compare(rhs);
    // One side beyond ASCII is enough to compose both, so that like is compared with like.
    return text::nfc(lhs).compare(text::nfc(rhs));
}

bool less(std::string_view lhs, std::string_view rhs) { return compare(lhs, rhs) < 0; }

}  // namespace dovede::identifier_text_order

#include "core/support/ScalarTextOrder.hpp"

#include <algorithm>

#include "core/support/Text.hpp"

namespace dovede::text {

namespace {

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

int compareByScalars(std::string_view lhs, std::string_view rhs) {
    if (isASCII(lhs) && isASCII(rhs)) return sign(lhs.compare(rhs));
    return sign(nfc(lhs).compare(nfc(rhs)));
}

}  // namespace dovede::text

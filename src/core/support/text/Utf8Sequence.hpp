#pragma once

#include <cstddef>

namespace dovede::utf8 {

// The length of the well-formed UTF-8 sequence starting at `at` (whose lead byte is at
// least 0x80), or 0 when the bytes there are not one: a stray continuation byte, an
// overlong form, a surrogate, a code point beyond U+10FFFF or a cut-off sequence (the
// Unicode standard's table of well-formed bytes).
inline std::size_t wellFormedLength(const unsigned char* data, std::size_t at, std::size_t size) {
    const unsigned char lead = data[at];
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (size - at < length) return 0;
    if (data[at + 1] < low || data[at + 1] > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (data[at + k] < 0x80 || data[at + k] > 0xBF) return 0;
    }
    return length;
}

}  // namespace dovede::utf8

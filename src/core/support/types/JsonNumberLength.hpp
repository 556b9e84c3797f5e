#pragma once

#include <cstddef>
#include <string_view>

// A bound on how long a number in JSON text read from files and servers may be. No value
// this application writes or reads takes more than a few dozen characters (a 64-bit
// integer 20, a double 24), yet a parser holds a number's text whole, in buffers that grow
// by doubling, before it can say what it is, and quotes it in its error: a number of 64 MiB
// cost seven times that. Every reader refuses a longer number as damage as soon as it has
// seen that much of it, before the parser copies it.
namespace dovede::JsonNumberLength {

// Far longer than any number a file or server of this application holds.
inline constexpr std::size_t longestNumber = 512;

// Whether a byte may stand in a number's text outside a string.
constexpr bool continuesNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Follows JSON text piece by piece as it is read, outside strings, for a run of number
// bytes longer than the limit. Text that is not JSON may pass; the parser refuses it.
class Scanner {
public:
    explicit Scanner(std::size_t limit = longestNumber) : limit_(limit) {}

    // How many bytes of `piece` (the text after the pieces already scanned) come before the
    // byte that makes a number longer than the limit: the whole piece when none does. Once
    // a number was too long, nothing more is scanned.
    std::size_t scan(std::string_view piece);

    // Whether a number was too long.
    bool refused() const { return refused_; }

private:
    std::size_t limit_;
    std::size_t run_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    bool refused_ = false;
};

// Whether no number in the text is longer than `limit`. Text holding no run of number
// bytes that long anywhere (strings included) is passed after looking at about one byte
// in `limit`; only text that does is scanned whole.
bool isWithinLimit(std::string_view text, std::size_t limit = longestNumber);

}  // namespace dovede::JsonNumberLength

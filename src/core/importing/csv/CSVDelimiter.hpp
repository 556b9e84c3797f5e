#pragma once

#include <cstdint>
#include <optional>

namespace dovede {

// The field separator of a CSV file. The order of the cases is the order of preference
// when the header record holds as many of one as of another.
enum class CSVDelimiter : std::uint8_t {
    comma,
    semicolon,
    tab,
};

constexpr char32_t character(CSVDelimiter delimiter) {
    switch (delimiter) {
        case CSVDelimiter::comma: return U',';
        case CSVDelimiter::semicolon: return U';';
        case CSVDelimiter::tab: return U'\t';
    }
    return U',';
}

// The delimiter written with this character; none for any other.
constexpr std::optional<CSVDelimiter> csvDelimiter(char32_t c) {
    switch (c) {
        case U',': return CSVDelimiter::comma;
        case U';': return CSVDelimiter::semicolon;
        case U'\t': return CSVDelimiter::tab;
        default: return std::nullopt;
    }
}

}  // namespace dovede

#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace dovede {

// What a value that reads like a constant string (`view()`) does as one: its first and last
// characters and searches, and, with the standard strings and character arrays, compares
// and orders with them, joins them into a new `std::string`, and streams as its characters. A text type derives from `TextOperators<Itself>`; the
// operators are found through that base by argument lookup. Comparisons of two values of
// the type itself stay the type's own, which may know a quicker answer.
template <typename Text>
class TextOperators {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    char front() const { return text().front(); }
    char back() const { return text().back(); }
    std::size_t find(std::string_view part, std::size_t from = 0) const { return text().find(part, from); }
    std::size_t find(char c, std::size_t from = 0) const { return text().find(c, from); }
    std::size_t rfind(std::string_view part, std::size_t from = npos) const { return text().rfind(part, from); }
    std::size_t rfind(char c, std::size_t from = npos) const { return text().rfind(c, from); }
    int compare(std::string_view other) const { return text().compare(other); }

    friend bool operator==(const Text& lhs, const std::string& rhs) noexcept { return lhs.view() == rhs; }
    friend bool operator==(const Text& lhs, std::string_view rhs) noexcept { return lhs.view() == rhs; }
    friend bool operator==(const Text& lhs, const char* rhs) { return lhs.view() == rhs; }
    friend std::strong_ordering operator<=>(const Text& lhs, const std::string& rhs) noexcept {
        return lhs.view() <=> std::string_view(rhs);
    }
    friend std::strong_ordering operator<=>(const Text& lhs, std::string_view rhs) noexcept { return lhs.view() <=> rhs; }
    friend std::strong_ordering operator<=>(const Text& lhs, const char* rhs) {
        return lhs.view() <=> std::string_view(rhs);
    }

    friend std::string operator+(const Text& lhs, std::string_view rhs) { return joined(lhs.view(), rhs); }
    friend std::string operator+(std::string_view lhs, const Text& rhs) { return joined(lhs, rhs.view()); }
    friend std::string operator+(const Text& lhs, const char* rhs) { return joined(lhs.view(), rhs); }
    friend std::string operator+(const char* lhs, const Text& rhs) { return joined(lhs, rhs.view()); }
    friend std::string operator+(const Text& lhs, const std::string& rhs) { return joined(lhs.view(), rhs); }
    friend std::string operator+(const std::string& lhs, const Text& rhs) { return joined(lhs, rhs.view()); }
    friend std::string operator+(const Text& lhs, const Text& rhs) { return joined(lhs.view(), rhs.view()); }

    // Streams as the characters it holds (test failure messages among others).
    template <typename Traits>
    friend std::basic_ostream<char, Traits>& operator<<(std::basic_ostream<char, Traits>& stream, const Text& text) {
        return stream << text.view();
    }

protected:
    std::string_view text() const { return static_cast<const Text&>(*this).view(); }
    // Both texts in one new string, allocated once.
    static std::string joined(std::string_view lhs, std::string_view rhs) {
        std::string both;
        both.reserve(lhs.size() + rhs.size());
        both.append(lhs).append(rhs);
        return both;
    }
};

}  // namespace dovede

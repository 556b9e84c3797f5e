#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace dovede {

// An immutable text whose copies share one stored string. A task's texts are read into
// every card, event and snapshot copy made from it: shared, each copy costs a count
// instead of an allocation, and freeing a board frees no text of its tasks. A value like
// a `std::string`: it compares, orders and hashes by its characters however they are
// held, and reads like a constant string. Assigning a new text replaces the shared one;
// no copy ever sees another's text change.
class SharedText {
public:
    using size_type = std::string::size_type;
    using const_iterator = std::string::const_iterator;
    static constexpr size_type npos = std::string::npos;

    SharedText() = default;
    // Implicit, as it stands for the string it holds. An empty text holds no storage.
    SharedText(std::string text)  // NOLINT(google-explicit-constructor)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    explicit SharedText(std::string_view text) : SharedText(std::string(text)) {}

    // Changing a text replaces it with a new one: copies made before keep what they read.
    void clear() { text_.reset(); }
    SharedText& operator+=(std::string_view more) {
        if (!more.empty()) *this = SharedText(concatenated(str(), more));
        return *this;
    }

    const std::string& str() const { return text_ ? *text_ : emptyText(); }
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return str(); }    // NOLINT(google-explicit-constructor)

    bool empty() const { return !text_; }
    size_type size() const { return str().size(); }
    size_type length() const { return str().size(); }
    const char* data() const { return str().data(); }
    const char* c_str() const { return str().c_str(); }
    const_iterator begin() const { return str().begin(); }
    const_iterator end() const { return str().end(); }
    const_iterator cbegin() const { return str().cbegin(); }
    const_iterator cend() const { return str().cend(); }
    char operator[](size_type at) const { return str()[at]; }
    char front() const { return str().front(); }
    char back() const { return str().back(); }
    size_type find(std::string_view part, size_type from = 0) const { return str().find(part, from); }
    size_type find(char c, size_type from = 0) const { return str().find(c, from); }
    size_type rfind(std::string_view part, size_type from = npos) const { return str().rfind(part, from); }
    size_type rfind(char c, size_type from = npos) const { return str().rfind(c, from); }
    bool starts_with(std::string_view part) const { return str().starts_with(part); }
    bool ends_with(std::string_view part) const { return str().ends_with(part); }
    bool contains(std::string_view part) const { return str().find(part) != npos; }
    std::string substr(size_type from = 0, size_type count = npos) const { return str().substr(from, count); }
    int compare(std::string_view other) const { return str().compare(other); }

    friend bool operator==(const SharedText& lhs, const SharedText& rhs) {
        return lhs.text_ == rhs.text_ || lhs.str() == rhs.str();
    }
    friend bool operator==(const SharedText& lhs, const std::string& rhs) { return lhs.str() == rhs; }
    friend bool operator==(const SharedText& lhs, std::string_view rhs) { return lhs.str() == rhs; }
    friend bool operator==(const SharedText& lhs, const char* rhs) { return lhs.str() == rhs; }
    friend std::strong_ordering operator<=>(const SharedText& lhs, const SharedText& rhs) {
        return lhs.str() <=> rhs.str();
    }
    friend std::strong_ordering operator<=>(const SharedText& lhs, const std::string& rhs) { return lhs.str() <=> rhs; }
    friend std::strong_ordering operator<=>(const SharedText& lhs, std::string_view rhs) {
        return std::string_view(lhs.str()) <=> rhs;
    }
    friend std::strong_ordering operator<=>(const SharedText& lhs, const char* rhs) {
        return std::string_view(lhs.str()) <=> std::string_view(rhs);
    }

    friend std::string operator+(const SharedText& lhs, std::string_view rhs) { return concatenated(lhs.str(), rhs); }
    friend std::string operator+(std::string_view lhs, const SharedText& rhs) { return concatenated(lhs, rhs.str()); }
    friend std::string operator+(const SharedText& lhs, const char* rhs) { return concatenated(lhs.str(), rhs); }
    friend std::string operator+(const char* lhs, const SharedText& rhs) { return concatenated(lhs, rhs.str()); }
    friend std::string operator+(const SharedText& lhs, const std::string& rhs) { return concatenated(lhs.str(), rhs); }
    friend std::string operator+(const std::string& lhs, const SharedText& rhs) { return concatenated(lhs, rhs.str()); }
    friend std::string operator+(const SharedText& lhs, const SharedText& rhs) {
        return concatenated(lhs.str(), rhs.str());
    }

    // Streams as the characters it holds (test failure messages among others).
    template <typename Traits>
    friend std::basic_ostream<char, Traits>& operator<<(std::basic_ostream<char, Traits>& stream, const SharedText& text) {
        return stream << text.str();
    }

private:
    static const std::string& emptyText() {
        static const std::string empty;
        return empty;
    }
    static std::string concatenated(std::string_view lhs, std::string_view rhs) {
        std::string joined;
        joined.reserve(lhs.size() + rhs.size());
        joined.append(lhs).append(rhs);
        return joined;
    }

    std::shared_ptr<const std::string> text_;
};

}  // namespace dovede

template <>
struct std::hash<dovede::SharedText> {
    // The hash of the characters, the same as the `std::string` holding them.
    std::size_t operator()(const dovede::SharedText& text) const noexcept { return std::hash<std::string>{}(text.str()); }
};

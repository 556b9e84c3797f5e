#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "core/support/text/TextOperators.hpp"

namespace dovede {

// The text of an identifier, held in place. A project's history holds three to four
// identifiers per event, and the ones this system mints ("work.<UUID>", "command.<UUID>",
// "blocker-episode.event.<UUID>") are 41 to 58 characters: as `std::string`s each was a
// heap block of its own, allocated, first touched and freed one by one, most of the cost
// of reading a long log. Up to `inlineCapacity` characters lie in the value itself; a
// longer text (anything may be an identifier) takes one heap block.
//
// A value like a `std::string`: it compares, orders and hashes by its characters however
// they are held, and reads like a constant string (`view()`, or a conversion where a
// `std::string_view` is taken). A `std::string` is made only when asked for (`str()`, or a
// conversion where a string is taken). A view of the characters lasts as long as the
// value it was read from, not beyond a move of it; a value moved from is empty.
class IdentifierText : public TextOperators<IdentifierText> {
public:
    using size_type = std::size_t;
    using value_type = char;
    using const_iterator = const char*;
    static constexpr size_type npos = std::string_view::npos;
    // Characters held in place; the value is 64 bytes, the terminating zero and the
    // length byte included.
    static constexpr size_type inlineCapacity = 62;

    IdentifierText() noexcept {
        bytes_[0] = '\0';
        bytes_[lengthAt] = 0;
    }
    explicit IdentifierText(std::string_view text) {
        bytes_[lengthAt] = 0;
        assign(text);
    }
    explicit IdentifierText(const std::string& text) : IdentifierText(std::string_view(text)) {}
    explicit IdentifierText(const char* text) : IdentifierText(std::string_view(text)) {}
    IdentifierText(const IdentifierText& other) {
        bytes_[lengthAt] = 0;
        assign(other.view());
    }
    IdentifierText(IdentifierText&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.becomeEmpty();
    }
    IdentifierText& operator=(const IdentifierText& other) {
        if (this != &other) replace(other.view());
        return *this;
    }
    IdentifierText& operator=(IdentifierText&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.becomeEmpty();
        }
        return *this;
    }
    IdentifierText& operator=(std::string_view text) {
        replace(text);
        return *this;
    }
    IdentifierText& operator=(const std::string& text) { return *this = std::string_view(text); }
    IdentifierText& operator=(const char* text) { return *this = std::string_view(text); }
    ~IdentifierText() { release(); }

    std::string_view view() const noexcept {
        return onHeap() ? std::string_view(heap().chars, heap().size) : std::string_view(bytes_, inlineLength());
    }
    // A copy of the characters; read `view()` where a view will do.
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }                 // NOLINT(google-explicit-constructor)
    operator std::string_view() const noexcept { return view(); }  // NOLINT(google-explicit-constructor)

    bool empty() const noexcept { return bytes_[lengthAt] == 0; }
    size_type size() const noexcept { return onHeap() ? heap().size : inlineLength(); }
    size_type length() const noexcept { return size(); }
    const char* data() const noexcept { return onHeap() ? heap().chars : bytes_; }
    // Always terminated, like a `std::string`'s characters.
    const char* c_str() const noexcept { return data(); }
    // Whether the characters lie in the value itself (no heap block).
    bool isInline() const noexcept { return !onHeap(); }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    char operator[](size_type at) const { return data()[at]; }
    size_type find_first_of(std::string_view chars, size_type from = 0) const {
        return view().find_first_of(chars, from);
    }
    size_type find_first_not_of(std::string_view chars, size_type from = 0) const {
        return view().find_first_not_of(chars, from);
    }
    size_type find_last_of(std::string_view chars, size_type from = npos) const {
        return view().find_last_of(chars, from);
    }
    bool starts_with(std::string_view part) const { return view().starts_with(part); }
    bool starts_with(char c) const { return view().starts_with(c); }
    bool ends_with(std::string_view part) const { return view().ends_with(part); }
    bool ends_with(char c) const { return view().ends_with(c); }
    bool contains(std::string_view part) const { return view().find(part) != npos; }
    bool contains(char c) const { return view().find(c) != npos; }
    std::string substr(size_type from = 0, size_type count = npos) const {
        return std::string(view().substr(from, count));
    }

    friend bool operator==(const IdentifierText& lhs, const IdentifierText& rhs) noexcept {
        return lhs.view() == rhs.view();
    }
    friend std::strong_ordering operator<=>(const IdentifierText& lhs, const IdentifierText& rhs) noexcept {
        return lhs.view() <=> rhs.view();
    }
    friend std::string operator+(std::string&& lhs, const IdentifierText& rhs) {
        lhs.append(rhs.view());
        return std::move(lhs);
    }
    friend std::string operator+(const IdentifierText& lhs, char rhs) { return joined(lhs.view(), std::string_view(&rhs, 1)); }
    friend std::string operator+(char lhs, const IdentifierText& rhs) { return joined(std::string_view(&lhs, 1), rhs.view()); }
    friend std::string& operator+=(std::string& lhs, const IdentifierText& rhs) { return lhs.append(rhs.view()); }
    // Written as the JSON string of its characters wherever a JSON value is made from it.
    template <typename BasicJson>
    friend void to_json(BasicJson& json, const IdentifierText& text) {
        json = text.str();
    }

private:
    // The last byte holds the inline length, or `heapMark` when the characters lie in a
    // heap block whose address and length are then the value's first bytes.
    static constexpr size_type lengthAt = inlineCapacity + 1;
    static constexpr unsigned char heapMark = 0xFF;
    struct Heap {
        char* chars;
        size_type size;
    };

    bool onHeap() const noexcept { return static_cast<unsigned char>(bytes_[lengthAt]) == heapMark; }
    size_type inlineLength() const noexcept { return static_cast<unsigned char>(bytes_[lengthAt]); }
    Heap heap() const noexcept {
        Heap block;
        std::memcpy(&block, bytes_, sizeof block);
        return block;
    }
    void becomeEmpty() noexcept {
        bytes_[0] = '\0';
        bytes_[lengthAt] = 0;
    }
    void release() noexcept {
        if (onHeap()) ::operator delete(heap().chars);
    }
    // Sets the characters of a value that holds no heap block.
    void assign(std::string_view text) {
        if (text.size() <= inlineCapacity) {
            setInline(text);
            return;
        }
        char* chars = static_cast<char*>(::operator new(text.size() + 1));
        std::memcpy(chars, text.data(), text.size());
        chars[text.size()] = '\0';
        const Heap block{chars, text.size()};
        std::memcpy(bytes_, &block, sizeof block);
        bytes_[lengthAt] = static_cast<char>(heapMark);
    }
    void setInline(std::string_view text) noexcept {
        // memmove: the text may be this value's own characters.
        if (!text.empty()) std::memmove(bytes_, text.data(), text.size());
        bytes_[text.size()] = '\0';
        bytes_[lengthAt] = static_cast<char>(text.size());
    }
    void replace(std::string_view text) {
        // The text may lie in this value's own block: copy it in before that is freed.
        if (onHeap()) {
            IdentifierText fresh(text);
            release();
            std::memcpy(bytes_, fresh.bytes_, sizeof bytes_);
            fresh.becomeEmpty();
            return;
        }
        if (text.size() <= inlineCapacity) {
            setInline(text);
            return;
        }
        assign(text);
    }

    alignas(Heap) char bytes_[inlineCapacity + 2];
};

static_assert(sizeof(IdentifierText) == 64);

}  // namespace dovede

template <>
struct std::hash<dovede::IdentifierText> {
    // The hash of the characters, the same as the `std::string` holding them.
    std::size_t operator()(const dovede::IdentifierText& text) const noexcept {
        return std::hash<std::string_view>{}(text.view());
    }
};

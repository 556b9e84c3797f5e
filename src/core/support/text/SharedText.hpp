#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/support/text/TextOperators.hpp"

namespace dovede {

// An immutable text whose copies share one stored block. A task's texts are read into
// every card, event and snapshot copy made from it: shared, each copy costs a count
// instead of an allocation, and freeing a board frees no text of its tasks. A value like
// a `std::string`: it compares, orders and hashes by its characters however they are
// held, and reads like a constant string. Assigning a new text replaces the shared one;
// no copy ever sees another's text change.
//
// The count, the length and the characters lie in one heap block: a project's history
// holds hundreds of thousands of texts, and a block each (not a count and a string, then
// the string's characters) is a third of their memory and half their allocations. The
// characters are read as a `std::string_view`; a `std::string` is made only when asked
// for (`str()`, or a conversion where a string is taken).
class SharedText : public TextOperators<SharedText> {
public:
    using size_type = std::size_t;
    using const_iterator = const char*;
    static constexpr size_type npos = std::string_view::npos;

    SharedText() = default;
    // Implicit, as it stands for the string it holds. An empty text holds no storage.
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
    SharedText(const char* text) : SharedText(std::string_view(text)) {}          // NOLINT(google-explicit-constructor)
    explicit SharedText(std::string_view text) : stored_(text.empty() ? nullptr : Stored::make(text)) {}

    SharedText(const SharedText& other) noexcept : stored_(other.stored_) {
        if (stored_) stored_->references.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText(SharedText&& other) noexcept : stored_(std::exchange(other.stored_, nullptr)) {}
    SharedText& operator=(const SharedText& other) noexcept {
        SharedText copy(other);
        swap(copy);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        SharedText taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~SharedText() { release(); }

    // Changing a text replaces it with a new one: copies made before keep what they read.
    void clear() {
        release();
        stored_ = nullptr;
    }
    SharedText& operator+=(std::string_view more) {
        if (!more.empty()) *this = SharedText(std::string_view(joined(view(), more)));
        return *this;
    }

    std::string_view view() const { return stored_ ? std::string_view(stored_->chars(), stored_->size) : std::string_view(); }
    // A copy of the characters; read `view()` where a view will do.
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)

    bool empty() const { return !stored_; }
    size_type size() const { return stored_ ? stored_->size : 0; }
    size_type length() const { return size(); }
    const char* data() const { return stored_ ? stored_->chars() : ""; }
    // Always terminated, like a `std::string`'s characters.
    const char* c_str() const { return data(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    char operator[](size_type at) const { return data()[at]; }
    bool starts_with(std::string_view part) const { return view().starts_with(part); }
    bool ends_with(std::string_view part) const { return view().ends_with(part); }
    bool contains(std::string_view part) const { return view().find(part) != npos; }
    std::string substr(size_type from = 0, size_type count = npos) const { return str().substr(from, count); }

    friend bool operator==(const SharedText& lhs, const SharedText& rhs) {
        return lhs.stored_ == rhs.stored_ || lhs.view() == rhs.view();
    }
    friend std::strong_ordering operator<=>(const SharedText& lhs, const SharedText& rhs) {
        return lhs.view() <=> rhs.view();
    }

private:
    // The block's header; the characters and a terminating zero follow it.
    struct Stored {
        mutable std::atomic<std::uint32_t> references;
        std::uint32_t size;

        const char* chars() const { return reinterpret_cast<const char*>(this + 1); }

        static const Stored* make(std::string_view text) {
            if (text.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("SharedText");
            void* block = ::operator new(sizeof(Stored) + text.size() + 1);
            auto* stored = new (block) Stored{{1}, static_cast<std::uint32_t>(text.size())};
            char* chars = reinterpret_cast<char*>(stored + 1);
            std::memcpy(chars, text.data(), text.size());
            chars[text.size()] = '\0';
            return stored;
        }
    };

    void swap(SharedText& other) noexcept { std::swap(stored_, other.stored_); }
    void release() noexcept {
        if (stored_ && stored_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            stored_->~Stored();
            ::operator delete(const_cast<Stored*>(stored_));
        }
    }

    const Stored* stored_ = nullptr;
};

}  // namespace dovede

template <>
struct std::hash<dovede::SharedText> {
    // The hash of the characters, the same as the `std::string` holding them.
    std::size_t operator()(const dovede::SharedText& text) const noexcept {
        return std::hash<std::string_view>{}(text.view());
    }
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace dovede::json {

// A read-only view of one value of a document parsed by `TapeParser`: the large documents
// (event logs) are read through it instead of through nlohmann's tree, which allocates every
// value. The view reads the parser's tape, one 64-bit word per value (its kind in the top
// byte; a number's value in the word after it; an array's or object's word giving the
// position just past its end; a string's word giving where its length and bytes lie in the
// string buffer). It holds no memory of its own and is valid while the parser that made it
// keeps that document.
//
// Codecs read it through the same rules as nlohmann's values (JsonCoding.hpp). One
// difference is taken care of here: a document may repeat a key, and where nlohmann keeps
// the last value under a key, so does `member`.
class TapeValue {
public:
    TapeValue(const std::uint64_t* tape, const std::uint8_t* strings, std::size_t index)
        : tape_(tape), strings_(strings), index_(index) {}

    // Whether the two are the same value of the same document.
    bool isSameAs(const TapeValue& other) const { return tape_ == other.tape_ && index_ == other.index_; }

    bool isNull() const { return kind() == 'n'; }
    bool isBoolean() const { return kind() == 't' || kind() == 'f'; }
    bool isString() const { return kind() == '"'; }
    bool isObject() const { return kind() == '{'; }
    bool isArray() const { return kind() == '['; }
    bool isSignedInteger() const { return kind() == 'l'; }
    bool isUnsignedInteger() const { return kind() == 'u'; }
    bool isInteger() const { return isSignedInteger() || isUnsignedInteger(); }
    bool isFloat() const { return kind() == 'd'; }
    bool isNumber() const { return isInteger() || isFloat(); }

    bool boolean() const { return kind() == 't'; }
    std::int64_t signedInteger() const { return next<std::int64_t>(); }
    std::uint64_t unsignedInteger() const { return next<std::uint64_t>(); }
    double floating() const { return next<double>(); }
    // Any number as a double, as nlohmann converts one.
    double number() const {
        if (isFloat()) return floating();
        if (isUnsignedInteger()) return static_cast<double>(unsignedInteger());
        return static_cast<double>(signedInteger());
    }

    std::string_view string() const {
        const std::uint64_t at = payload();
        std::uint32_t length = 0;
        std::memcpy(&length, strings_ + at, sizeof(length));
        return {reinterpret_cast<const char*>(strings_ + at + sizeof(length)), length};
    }

    // The elements of an array, in order.
    class Elements {
    public:
        class iterator {
        public:
            iterator(const std::uint64_t* tape, const std::uint8_t* strings, std::size_t index)
                : tape_(tape), strings_(strings), index_(index) {}
            inline TapeValue operator*() const;
            inline iterator& operator++();
            friend bool operator==(const iterator& lhs, const iterator& rhs) { return lhs.index_ == rhs.index_; }

        private:
            const std::uint64_t* tape_;
            const std::uint8_t* strings_;
            std::size_t index_;
        };
        Elements(const std::uint64_t* tape, const std::uint8_t* strings, std::size_t first, std::size_t last)
            : tape_(tape), strings_(strings), first_(first), last_(last) {}
        iterator begin() const { return {tape_, strings_, first_}; }
        iterator end() const { return {tape_, strings_, last_}; }

    private:
        const std::uint64_t* tape_;
        const std::uint8_t* strings_;
        std::size_t first_;
        std::size_t last_;
    };
    Elements elements() const { return Elements(tape_, strings_, index_ + 1, end() - 1); }

    // How many elements an array holds.
    std::size_t size() const {
        const std::size_t counted = static_cast<std::size_t>((tape_[index_] >> 32) & 0xFFFFFF);
        if (counted < 0xFFFFFF) return counted;
        std::size_t total = 0;
        for (auto element : elements()) {
            (void)element;
            ++total;
        }
        return total;
    }

    // Calls `visit(key, value)` for each member of an object, in the document's order,
    // repeated keys included.
    template <typename Visit>
    void forEachMember(Visit&& visit) const {
        const std::size_t last = end() - 1;
        for (std::size_t at = index_ + 1; at < last;) {
            const TapeValue key = this->at(at);
            const TapeValue value = this->at(at + 1);
            visit(key.string(), value);
            at = value.end();
        }
    }

    // The value of the object's member named `key` (the last one when the key is repeated,
    // as nlohmann keeps it); nothing when there is none or this is not an object.
    std::optional<TapeValue> member(std::string_view key) const {
        if (!isObject()) return std::nullopt;
        std::optional<TapeValue> found;
        forEachMember([&](std::string_view name, const TapeValue& value) {
            if (sameName(name, key)) found = value;
        });
        return found;
    }

    // Whether two member names are the same characters. Readers match every member of a
    // long document's records against their keys: names are short, and compared here, a
    // word or two at a time, they spare the call `==` makes for each pair of equal length.
    static bool sameName(std::string_view lhs, std::string_view rhs) {
        const std::size_t length = lhs.size();
        if (length != rhs.size()) return false;
        const char* a = lhs.data();
        const char* b = rhs.data();
        if (length > 16) return std::memcmp(a, b, length) == 0;
        // The second word overlaps the first when the name is shorter than two.
        if (length >= 8) {
            return word<std::uint64_t>(a) == word<std::uint64_t>(b) &&
                   word<std::uint64_t>(a + length - 8) == word<std::uint64_t>(b + length - 8);
        }
        if (length >= 4) {
            return word<std::uint32_t>(a) == word<std::uint32_t>(b) &&
                   word<std::uint32_t>(a + length - 4) == word<std::uint32_t>(b + length - 4);
        }
        return length == 0 || (a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1]);
    }

private:
    static constexpr std::uint64_t payloadMask = 0x00FFFFFFFFFFFFFF;

    char kind() const { return static_cast<char>(tape_[index_] >> 56); }
    std::uint64_t payload() const { return tape_[index_] & payloadMask; }
    template <typename T>
    T next() const {
        T value;
        std::memcpy(&value, &tape_[index_ + 1], sizeof(value));
        return value;
    }
    TapeValue at(std::size_t index) const { return {tape_, strings_, index}; }
    template <typename Word>
    static Word word(const char* bytes) {
        Word value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // The position just past this value on the tape.
    std::size_t end() const {
        switch (kind()) {
            case '[':
            case '{': return static_cast<std::uint32_t>(tape_[index_]);
            case 'l':
            case 'u':
            case 'd': return index_ + 2;
            default: return index_ + 1;
        }
    }

    const std::uint64_t* tape_;
    const std::uint8_t* strings_;
    std::size_t index_;
};

TapeValue TapeValue::Elements::iterator::operator*() const { return TapeValue(tape_, strings_, index_); }

TapeValue::Elements::iterator& TapeValue::Elements::iterator::operator++() {
    index_ = TapeValue(tape_, strings_, index_).end();
    return *this;
}

}  // namespace dovede::json

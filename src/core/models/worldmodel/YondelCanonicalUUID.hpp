#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// An identifier in the canonical lower-case UUID form (8-4-4-4-12 hexadecimal digits);
// made only through `make`, so every value is valid. Ordered by its text.
class YondelCanonicalUUID {
public:
    static std::optional<YondelCanonicalUUID> make(std::string_view rawValue);

    const std::string& rawValue() const { return rawValue_; }

    friend bool operator==(const YondelCanonicalUUID&, const YondelCanonicalUUID&) = default;
    friend std::strong_ordering operator<=>(const YondelCanonicalUUID& a, const YondelCanonicalUUID& b) {
        return a.rawValue_ <=> b.rawValue_;
    }
    std::size_t hashValue() const { return std::hash<std::string>{}(rawValue_); }

private:
    explicit YondelCanonicalUUID(std::string rawValue) : rawValue_(std::move(rawValue)) {}
    std::string rawValue_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelCanonicalUUID);

#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovede {

// A 128-bit UUID. Texts are the 8-4-4-4-12 hexadecimal form.
struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    // Accepts upper- or lower-case hexadecimal digits in the hyphenated form only.
    static std::optional<UUID> parse(std::string_view text);
    // A fresh random (version 4) UUID.
    static UUID random();

    // Upper-case text, the platform's standard form.
    std::string uuidString() const;
    std::string lowercaseString() const;

    friend auto operator<=>(const UUID&, const UUID&) = default;
};

}  // namespace dovede

template <>
struct std::hash<dovede::UUID> {
    std::size_t operator()(const dovede::UUID& uuid) const noexcept {
        std::size_t h = 0;
        for (auto byte : uuid.bytes) h = h * 131 + byte;
        return h;
    }
};

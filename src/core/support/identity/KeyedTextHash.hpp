#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dovede {

// A hash of text someone else chose (an identifier, a field name, an event or command id),
// for every set and map keyed by it: SipHash-1-3 under a key drawn from the system's random
// source once per process (the rounds the standard tables of other languages settled on
// against flooding, half the cost of SipHash-2-4 for the short texts ids are). The standard
// library's string hash has a fixed seed and can be inverted, so a sender could make
// thousands of texts of one hash and have every insertion walk all of them; under a key it
// cannot know, it cannot aim at a bucket. Its values differ from one run to the next:
// nothing may keep them or depend on the order they give a table.
struct KeyedTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept;
    std::size_t operator()(const std::string& text) const noexcept { return (*this)(std::string_view(text)); }
    std::size_t operator()(const char* text) const noexcept { return (*this)(std::string_view(text)); }

    // SipHash-1-3 of `text` under `key` (two little-endian words), the function the process's
    // key is used with, and SipHash-2-4 from the same rounds, for the published test vectors.
    static std::uint64_t sipHash13(std::string_view text, const std::array<std::uint64_t, 2>& key) noexcept;
    static std::uint64_t sipHash24(std::string_view text, const std::array<std::uint64_t, 2>& key) noexcept;
};

}  // namespace dovede

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dovede::devserver {

// A hash of text a client chose (a field name, an event or command id, a path), for the
// server's sets and maps keyed by it: SipHash-2-4 under a key drawn from the system's random
// source when the process starts. The standard library's string hash has a fixed seed and can
// be inverted, so a client could send thousands of texts of one hash and make every lookup
// walk all of them; under a key it cannot know, it cannot aim at a bucket.
struct KeyedTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept;
    std::size_t operator()(const std::string& text) const noexcept { return (*this)(std::string_view(text)); }
    std::size_t operator()(const char* text) const noexcept { return (*this)(std::string_view(text)); }
};

}  // namespace dovede::devserver

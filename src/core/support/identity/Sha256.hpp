#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dovede::sha256 {

using Digest = std::array<std::uint8_t, 32>;

Digest digest(std::string_view bytes);
// Lower-case hexadecimal form of the digest of the bytes.
std::string hexDigest(std::string_view bytes);
std::string lowercaseHex(const std::uint8_t* bytes, std::size_t count);

}  // namespace dovede::sha256

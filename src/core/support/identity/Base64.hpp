#pragma once

#include <optional>
#include <string>
#include <string_view>

// Base64 (RFC 4648) over OpenSSL, for tokens: the standard alphabet with "=" padding, and
// the URL-safe alphabet without padding that JSON Web Tokens use.
namespace dovede::base64 {

std::string encode(std::string_view bytes);
// Nothing when the text is not padded standard base64.
std::optional<std::string> decode(std::string_view text);

std::string encodeURL(std::string_view bytes);
// Accepts the URL-safe alphabet with or without padding.
std::optional<std::string> decodeURL(std::string_view text);

}  // namespace dovede::base64

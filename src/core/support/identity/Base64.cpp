/*
 * Converts bytes to and from base64 text through OpenSSL's block functions. The standard pair does
 * the sizing, validation and padding arithmetic; the URL-safe pair only translates characters and
 * padding around it, so a malformed token is refused in one place, decode.
 */
#include "core/support/identity/Base64.hpp"

#include <openssl/evp.h>

#include <algorithm>

namespace dovede::base64 {

std::string encode(std::string_view bytes) {
    // Four characters for every started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
    // OpenSSL also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(std::max(written, 0)));
    return out;
}

std::optional<std::string> decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Checked here because EVP_DecodeBlock itself tolerates white space around the text.
    const bool valid = std::ranges::all_of(text, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '/' || c == '=';
    });
    if (!valid) return std::nullopt;
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return std::nullopt;
    // "=" may only close the text.
    if (text.substr(0, text.size() - padding).find('=') != std::string_view::npos) return std::nullopt;
    std::string out(3 * (text.size() / 4), '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // OpenSSL counts padded positions as zero bytes: "TQ==" yields 3, less 2 for padding, leaving
    // the single byte "M".
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

std::string encodeURL(std::string_view bytes) {
    std::string out = encode(bytes);
    while (!out.empty() && out.back() == '=') out.pop_back();
    // Bytes FB FF encode as "+/8=" and leave here as "-_8".
    std::ranges::replace(out, '+', '-');
    std::ranges::replace(out, '/', '_');
    return out;
}

std::optional<std::string> decodeURL(std::string_view text) {
    std::string standard(text);
    // Refused before translation, after which the two alphabets could no longer be told apart.
    if (standard.find_first_of("+/") != std::string::npos) return std::nullopt;
    std::ranges::replace(standard, '-', '+');
    std::ranges::replace(standard, '_', '/');
    while (standard.size() % 4 != 0) standard.push_back('=');
    // A length of 4n + 1 has gained three "=" by now, which decode refuses.
    return decode(standard);
}

}  // namespace dovede::base64

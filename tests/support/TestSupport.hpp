#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"

namespace dovede::testing {

// The JSON string holding a raw text, without escaping: for vocabulary and identifier
// texts in tests.
inline std::string quoted(std::string_view raw) {
    std::string out(1, '"');
    out += raw;
    out += '"';
    return out;
}

// Parses JSON written in a test; a typo in the test fails loudly.
nlohmann::json parseJson(std::string_view text);

// Encodes a value and returns its canonical text (sorted keys, compact).
template <typename T>
std::string canonicalJSON(const T& value) {
    return json::canonical(json::encode(value));
}

// Encodes and decodes back; fails the test with the decoding sentence on error.
template <typename T>
T roundTrip(const T& value) {
    auto decoded = json::decode<T>(json::encode(value));
    if (!decoded) throw std::runtime_error("round trip failed: " + decoded.error().message());
    return *decoded;
}

// The decoding error sentence of reading `text` as T, or "" when it reads.
template <typename T>
std::string decodingFailure(std::string_view text) {
    auto decoded = json::decodeText<T>(text);
    return decoded ? std::string() : decoded.error().description;
}

}  // namespace dovede::testing

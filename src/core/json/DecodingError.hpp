#pragma once

#include <exception>
#include <string>

namespace dovede::json {

// Why a JSON document could not be read. `description` is a sentence a user can read;
// `codingPath` says where in the document it happened ("events[3].item.status").
//
// Codecs throw it internally; the public entry points (`decode`, `decodeText`) return it
// as a value, so it never crosses a layer as an exception.
struct DecodingError : std::exception {
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    Kind kind = Kind::dataCorrupted;
    std::string description;
    std::string codingPath;

    DecodingError() = default;
    DecodingError(Kind k, std::string text, std::string path = {})
        : kind(k), description(std::move(text)), codingPath(std::move(path)) {}

    const char* what() const noexcept override { return description.c_str(); }
    // The description followed by where it happened, for logs and error sentences.
    std::string message() const;
};

}  // namespace dovede::json

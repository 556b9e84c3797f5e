#pragma once

// Decoding a JSON array document one element at a time. For .cpp files only (pulls in
// nlohmann/json.hpp through JsonCoding.hpp).
//
// A long listing (a project's server events) parsed whole holds every element's parsed
// tree at once: millions of small allocations, most of the decode's time and several times
// the text in memory. Reading it element by element parses and decodes each element on
// its own, so only one element's tree is alive at a time. The result is that of
// decodeText<std::vector<T>>: the same values, and for a document that is not JSON or not
// an array, or an element that does not decode, the same kind of error (when several
// elements are bad, the first one is reported, whether it is malformed or undecodable).

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

// The text of each element of a top-level JSON array, in order, with the surrounding
// whitespace removed; nothing when the text is not an array of well-delimited elements.
// The elements themselves are not checked beyond their delimiters.
std::optional<std::vector<std::string_view>> topLevelArrayElements(std::string_view text);

// One member of a top-level JSON object: its key's text (quotes and escapes as written) and
// its value's text, whitespace around them removed.
struct MemberText {
    std::string_view key;
    std::string_view value;
};

// The members of a top-level JSON object, in order, so that a large document's arrays can be
// read an element at a time; nothing when the text is not an object of well-delimited
// members. Neither keys nor values are checked beyond their delimiters.
std::optional<std::vector<MemberText>> topLevelObjectMembers(std::string_view text);

template <typename T>
std::expected<std::vector<T>, DecodingError> decodeArrayText(std::string_view text,
                                                             DateDecoding dates = DateDecoding::internetDateTime) {
    auto notJSON = [] {
        return std::unexpected(DecodingError(DecodingError::Kind::dataCorrupted, "The given data was not valid JSON."));
    };
    auto elements = topLevelArrayElements(text);
    if (!elements) {
        // Not a plain array: whatever it is, the whole-document reader gives its error.
        return decodeText<std::vector<T>>(text, dates);
    }
    ScopedDateDecoding scope(dates);
    std::vector<T> out;
    out.reserve(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
        auto element = parse((*elements)[i]);
        if (!element) return notJSON();
        try {
            out.push_back(Codec<T>::decode(*element));
        } catch (DecodingError& error) {
            return std::unexpected(nestedIndex(std::move(error), i));
        }
    }
    return out;
}

}  // namespace dovede::json

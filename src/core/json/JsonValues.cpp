// The errors the readers raise (JsonValues.hpp).
#include "core/json/JsonValues.hpp"

#include <string>
#include <utility>

#include "core/support/text/IsolatedText.hpp"

namespace dovede::json {
namespace {

// Paths grow from the inside out as an error passes each level. A failure at "name" in element 2
// of "items" goes from "name" to "[2].name" to "items[2].name"; an index attaches without a dot.
std::string joinPath(std::string_view component, const std::string& rest) {
    if (rest.empty()) return std::string(component);
    if (rest.front() == '[') return std::string(component) + rest;
    return std::string(component) + "." + rest;
}

}  // namespace

std::string DecodingError::message() const {
    // An empty path means that no reader added a component, as for a failure at the root.
    if (codingPath.empty()) return description;
    return description + " (at " + codingPath + ")";
}

std::string_view jsonTypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        // The three number kinds share one name, so a mismatch sentence does not tell an integer
        // from a float.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "a dictionary";
        default: return "an unsupported value";
    }
}

// Uses the same words as the Json overload, so an error reads alike for either kind of value.
std::string_view jsonTypeName(const TapeValue& value) {
    if (value.isNull()) return "null";
    if (value.isBoolean()) return "a boolean";
    if (value.isNumber()) return "a number";
    if (value.isString()) return "a string";
    if (value.isArray()) return "an array";
    if (value.isObject()) return "a dictionary";
    return "an unsupported value";
}

namespace {
[[noreturn]] void throwTypeMismatchNamed(std::string_view expectedType, std::string_view found) {
    throw DecodingError(DecodingError::Kind::typeMismatch,
                        "Expected to decode " + std::string(expectedType) + " but found " + std::string(found) +
                            " instead.");
}
}  // namespace

void throwTypeMismatch(std::string_view expectedType, const Json& found) {
    throwTypeMismatchNamed(expectedType, jsonTypeName(found));
}

void throwTypeMismatch(std::string_view expectedType, const TapeValue& found) {
    throwTypeMismatchNamed(expectedType, jsonTypeName(found));
}

void throwDataCorrupted(std::string description) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, std::move(description));
}

void throwInvalidRawValue(std::string_view typeName, std::string_view raw) {
    // Reported as corrupted data, not as a type mismatch: the value was a string, but its text
    // names no case.
    throwDataCorrupted("Cannot initialize " + std::string(typeName) + " from invalid String value " +
                       IsolatedText::quotedReason(raw));
}

// readRequiredFound throws this without adding the key to the path, so the key appears only in the
// description.
void throwKeyNotFound(std::string_view key) {
    throw DecodingError(DecodingError::Kind::keyNotFound,
                        "No value associated with key \"" + std::string(key) + "\".");
}

void throwValueNotFound(std::string_view expectedType) {
    throw DecodingError(DecodingError::Kind::valueNotFound,
                        "Expected " + std::string(expectedType) + " but found null instead.");
}

// Only the path changes; kind and description stay those of the innermost failure. Callers move
// the caught error in and must throw the one returned.
DecodingError nested(DecodingError error, std::string_view component) {
    error.codingPath = joinPath(component, error.codingPath);
    return error;
}

// The index counts from zero. In a flat key and value array it counts both, so "[3]" is the value
// of the second pair.
DecodingError nestedIndex(DecodingError error, std::size_t index) {
    std::string component(1, '[');
    component += std::to_string(index);
    component.push_back(']');
    error.codingPath = joinPath(component, error.codingPath);
    return error;
}

}  // namespace dovede::json

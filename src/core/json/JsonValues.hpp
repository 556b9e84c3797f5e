#pragma once

// The two kinds of JSON value the readers take, what the generic readers ask of either
// (`value::`), and the errors they raise. Include this (or
// JsonCoding.hpp, which builds the conventions on it) only from .cpp files: it pulls in
// nlohmann/json.hpp.
//
// A value is nlohmann's (`Json`), or a `TapeValue` of a document parsed by `TapeParser` for
// the large documents; every reader is written once over both (`JsonValue`).

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/DecodingError.hpp"
#include "core/json/TapeValue.hpp"

namespace dovede::json {

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------
// Errors

[[noreturn]] void throwTypeMismatch(std::string_view expectedType, const Json& found);
[[noreturn]] void throwTypeMismatch(std::string_view expectedType, const TapeValue& found);
[[noreturn]] void throwDataCorrupted(std::string description);
[[noreturn]] void throwKeyNotFound(std::string_view key);
// A text that names no case of the enumeration `typeName`; the text is quoted (isolated and
// bounded) in the sentence, which can reach a person from a server's answer.
[[noreturn]] void throwInvalidRawValue(std::string_view typeName, std::string_view raw);
[[noreturn]] void throwValueNotFound(std::string_view expectedType);

// Prefixes a path component to an error that escaped from a nested value.
DecodingError nested(DecodingError error, std::string_view component);
DecodingError nestedIndex(DecodingError error, std::size_t index);

// The human name of a JSON value's type, for error sentences ("a number").
std::string_view jsonTypeName(const Json& value);
std::string_view jsonTypeName(const TapeValue& value);

// What the generic readers ask of a value, for each of the two kinds.
namespace value {
inline bool isNull(const Json& value) { return value.is_null(); }
inline bool isNull(const TapeValue& value) { return value.isNull(); }
inline bool isObject(const Json& value) { return value.is_object(); }
inline bool isObject(const TapeValue& value) { return value.isObject(); }
inline bool isArray(const Json& value) { return value.is_array(); }
inline bool isArray(const TapeValue& value) { return value.isArray(); }
inline bool isString(const Json& value) { return value.is_string(); }
inline bool isString(const TapeValue& value) { return value.isString(); }
// A string's text (the value must be a string).
inline std::string_view text(const Json& value) { return value.get_ref<const std::string&>(); }
inline std::string_view text(const TapeValue& value) { return value.string(); }
inline std::size_t size(const Json& value) { return value.size(); }
inline std::size_t size(const TapeValue& value) { return value.size(); }
// The member under `key` (the last one of a repeated key), or none.
inline const Json* member(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
inline std::optional<TapeValue> member(const TapeValue& object, std::string_view key) { return object.member(key); }
// `visit(element)` for each element of an array, in order.
template <typename Visit>
void forEachElement(const Json& array, Visit&& visit) {
    for (const auto& element : array) visit(element);
}
template <typename Visit>
void forEachElement(const TapeValue& array, Visit&& visit) {
    for (const TapeValue element : array.elements()) visit(element);
}
// `visit(key, value)` for each member of an object, each key once with its last value.
template <typename Visit>
void forEachMember(const Json& object, Visit&& visit) {
    for (auto it = object.begin(); it != object.end(); ++it) visit(std::string_view(it.key()), it.value());
}
template <typename Visit>
void forEachMember(const TapeValue& object, Visit&& visit) {
    object.forEachMember([&](std::string_view key, const TapeValue& value) {
        // A repeated key counts once, with the value nlohmann keeps: its last.
        if (object.member(key)->isSameAs(value)) visit(key, value);
    });
}
}  // namespace value

// Either kind of value the readers take.
template <typename V>
concept JsonValue = std::same_as<V, Json> || std::same_as<V, TapeValue>;

}  // namespace dovede::json

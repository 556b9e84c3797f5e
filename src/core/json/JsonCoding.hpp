#pragma once

// The system's JSON conventions, written once. Include this only from .cpp files: it
// pulls in nlohmann/json.hpp.
//
// - Records: `readRequired`, `readOptional` (missing or null reads as absent), `readOr`
//   (a default for a missing or null key), `readLenient` (anything that does not read
//   reads as absent), `write`, `writeIfPresent` (absent fields are left out, never
//   written as null).
// - Tagged unions: one-key objects. `readUnion` finds the one member named after a case
//   (other members are ignored) and fails with "Invalid number of keys found, expected
//   one." otherwise; `writeUnion` writes {"case": payload}; an unlabelled payload sits
//   under "_0"; a case without payload is {}.
// - Dictionaries keyed by an identifier type: flat [key, value, key, value, …] arrays.
// - Instants: ISO 8601 internet date-time in UTC, whole seconds, "Z" (fractions are cut
//   on write). Reading follows the document's DateDecoding.
// - Vocabularies (RawValueEnum): their bare raw text.
//
// The readers take either value (JsonValues.hpp: nlohmann's `Json`, or a `TapeValue` of a
// document parsed by `TapeParser` for the large documents). Both go through the same
// templates below, so a rule is written once; a codec declares both (DOVEDE_JSON_CODEC) and
// defines the second where its type is read from a large document.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <concepts>
#include <expected>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/json/Codec.hpp"
#include "core/json/DecodingError.hpp"
#include "core/json/JsonValues.hpp"
#include "core/json/TapeValue.hpp"
#include "core/support/identity/Identifier.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/types/RawValueEnum.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::json {

// ---------------------------------------------------------------------------------------
// Dates

enum class DateDecoding {
    // "2026-05-22T12:00:00Z" (a numeric offset is accepted as well); no fractions.
    internetDateTime,
    // The account client's reader: the internet form with or without fractions, the
    // offset form without a colon, and date-times without a zone, read as UTC.
    lenient,
};

// The date decoding in force on this thread; set for one decode by the entry points.
DateDecoding currentDateDecoding();

class ScopedDateDecoding {
public:
    explicit ScopedDateDecoding(DateDecoding decoding);
    ~ScopedDateDecoding();
    ScopedDateDecoding(const ScopedDateDecoding&) = delete;
    ScopedDateDecoding& operator=(const ScopedDateDecoding&) = delete;

private:
    DateDecoding previous_;
};

// ---------------------------------------------------------------------------------------
// Built-in codecs

template <>
struct Codec<std::string> {
    static Json encode(const std::string& value) { return value; }
    static std::string decode(const Json& json);
    static std::string decode(const TapeValue& json);
};

// A shared text's JSON form is the string it holds.
template <>
struct Codec<SharedText> {
    static Json encode(const SharedText& value) { return value.str(); }
    static SharedText decode(const Json& json);
    // Straight from the parsed text into the shared block, with no string between.
    static SharedText decode(const TapeValue& json);
};

// An identifier's text: its JSON form is the string it holds.
template <>
struct Codec<IdentifierText> {
    static Json encode(const IdentifierText& value) { return value.str(); }
    static IdentifierText decode(const Json& json);
    static IdentifierText decode(const TapeValue& json);
};

template <>
struct Codec<bool> {
    static Json encode(bool value) { return value; }
    static bool decode(const Json& json);
    static bool decode(const TapeValue& json);
};

template <>
struct Codec<std::int64_t> {
    static Json encode(std::int64_t value) { return value; }
    static std::int64_t decode(const Json& json);
    static std::int64_t decode(const TapeValue& json);
};

template <>
struct Codec<int> {
    static Json encode(int value) { return value; }
    template <JsonValue V>
    static int decode(const V& json);
};

template <>
struct Codec<double> {
    static Json encode(double value) { return value; }
    static double decode(const Json& json);
    static double decode(const TapeValue& json);
};

template <>
struct Codec<Instant> {
    static Json encode(const Instant& value);
    static Instant decode(const Json& json);
    static Instant decode(const TapeValue& json);
};

template <>
struct Codec<UUID> {
    static Json encode(const UUID& value);
    static UUID decode(const Json& json);
    static UUID decode(const TapeValue& json);
};

template <typename Tag>
struct Codec<Identifier<Tag>> {
    static Json encode(const Identifier<Tag>& id) { return id.rawValue.str(); }
    // Straight from the parsed text into the identifier, with no string between.
    template <JsonValue V>
    static Identifier<Tag> decode(const V& json) { return Identifier<Tag>(Codec<IdentifierText>::decode(json)); }
};

template <RawValueEnum E>
struct Codec<E> {
    static Json encode(E value) { return std::string(rawValue(value)); }
    static E decode(const Json& json) { return fromRaw(Codec<std::string>::decode(json)); }
    static E decode(const TapeValue& json) {
        if (!json.isString()) throwTypeMismatch("String", json);
        return fromRaw(json.string());
    }

private:
    static E fromRaw(std::string_view raw) {
        if (auto value = fromRawValue<E>(raw)) return *value;
        throwInvalidRawValue(EnumTraits<E>::typeName, raw);
    }
};

template <typename T>
Json encodeValue(const T& value) {
    return Codec<T>::encode(value);
}

template <typename T, JsonValue V>
T decodeValue(const V& json) {
    return Codec<T>::decode(json);
}

template <JsonValue V>
int Codec<int>::decode(const V& json) {
    const std::int64_t value = Codec<std::int64_t>::decode(json);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throwDataCorrupted("Number " + std::to_string(value) + " does not fit in Int32.");
    }
    return static_cast<int>(value);
}

template <typename T>
struct Codec<std::vector<T>> {
    static Json encode(const std::vector<T>& values) {
        Json out = Json::array();
        for (const auto& value : values) out.push_back(Codec<T>::encode(value));
        return out;
    }
    template <JsonValue V>
    static std::vector<T> decode(const V& json) {
        if (!value::isArray(json)) throwTypeMismatch("Array", json);
        std::vector<T> out;
        out.reserve(value::size(json));
        std::size_t i = 0;
        value::forEachElement(json, [&](const V& element) {
            try {
                out.push_back(Codec<T>::decode(element));
            } catch (DecodingError& error) {
                throw nestedIndex(std::move(error), i);
            }
            ++i;
        });
        return out;
    }
};

// Dictionaries keyed by an identifier: [key, value, key, value, …]. Written in ascending
// key order so the bytes are stable; on reading a repeated key keeps its last value.
template <typename Tag, typename V>
struct Codec<std::unordered_map<Identifier<Tag>, V>> {
    using Map = std::unordered_map<Identifier<Tag>, V>;
    static Json encode(const Map& map) {
        std::vector<const typename Map::value_type*> entries;
        entries.reserve(map.size());
        for (const auto& entry : map) entries.push_back(&entry);
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first.rawValue < b->first.rawValue; });
        Json out = Json::array();
        for (const auto* entry : entries) {
            out.push_back(Codec<Identifier<Tag>>::encode(entry->first));
            out.push_back(Codec<V>::encode(entry->second));
        }
        return out;
    }
    template <JsonValue Value>
    static Map decode(const Value& json) {
        if (!value::isArray(json)) throwTypeMismatch("Array", json);
        const std::size_t size = value::size(json);
        if (size % 2 != 0) {
            throwDataCorrupted("Expected collection of key-value pairs; encountered odd-length array instead.");
        }
        Map out;
        out.reserve(size / 2);
        std::size_t i = 0;
        Identifier<Tag> key;
        value::forEachElement(json, [&](const Value& element) {
            if (i % 2 == 0) {
                try {
                    key = Codec<Identifier<Tag>>::decode(element);
                } catch (DecodingError& error) {
                    throw nestedIndex(std::move(error), i);
                }
            } else {
                try {
                    out.insert_or_assign(std::move(key), Codec<V>::decode(element));
                } catch (DecodingError& error) {
                    throw nestedIndex(std::move(error), i);
                }
            }
            ++i;
        });
        return out;
    }
};

// Dictionaries keyed by plain text are JSON objects.
template <typename V>
struct Codec<std::map<std::string, V>> {
    static Json encode(const std::map<std::string, V>& map) {
        Json out = Json::object();
        for (const auto& [key, value] : map) out[key] = Codec<V>::encode(value);
        return out;
    }
    template <JsonValue Value>
    static std::map<std::string, V> decode(const Value& json) {
        if (!value::isObject(json)) throwTypeMismatch("Dictionary", json);
        std::map<std::string, V> out;
        value::forEachMember(json, [&](std::string_view key, const Value& member) {
            try {
                out.emplace(std::string(key), Codec<V>::decode(member));
            } catch (DecodingError& error) {
                throw nested(std::move(error), key);
            }
        });
        return out;
    }
};

// ---------------------------------------------------------------------------------------
// Records

// The value must be a JSON object; otherwise a type mismatch.
template <JsonValue V>
const V& expectObject(const V& value) {
    if (!value::isObject(value)) throwTypeMismatch("Dictionary<String, Any>", value);
    return value;
}

// The readers below, given the member already found under `key` (`found` is what
// value::member answers: a pointer or an optional, empty when there is none).

// A required key: missing fails with keyNotFound, null with valueNotFound.
template <typename T, typename Found>
T readRequiredFound(const Found& it, std::string_view key) {
    if (!it) throwKeyNotFound(key);
    if (value::isNull(*it)) {
        try {
            throwValueNotFound("value");
        } catch (DecodingError& error) {
            throw nested(std::move(error), key);
        }
    }
    try {
        return Codec<T>::decode(*it);
    } catch (DecodingError& error) {
        throw nested(std::move(error), key);
    }
}

// An optional key: missing or null reads as absent; any other value must decode.
template <typename T, typename Found>
std::optional<T> readOptionalFound(const Found& it, std::string_view key) {
    if (!it || value::isNull(*it)) return std::nullopt;
    try {
        return Codec<T>::decode(*it);
    } catch (DecodingError& error) {
        throw nested(std::move(error), key);
    }
}

// A key with a default for missing or null; a value of the wrong type still fails.
template <typename T, typename Found>
T readOrFound(const Found& it, std::string_view key, T fallback) {
    if (auto value = readOptionalFound<T>(it, key)) return std::move(*value);
    return fallback;
}

// A field that never fails reading: a missing key, null, a value of another type and a
// text that names no case all read as absent, so that values added later are tolerated.
template <typename T, typename Found>
std::optional<T> readLenientFound(const Found& it, std::string_view key) {
    try {
        return readOptionalFound<T>(it, key);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

template <typename T, JsonValue V>
T readRequired(const V& object, std::string_view key) {
    return readRequiredFound<T>(value::member(object, key), key);
}

template <typename T, JsonValue V>
std::optional<T> readOptional(const V& object, std::string_view key) {
    return readOptionalFound<T>(value::member(object, key), key);
}

template <typename T, JsonValue V>
T readOr(const V& object, std::string_view key, T fallback) {
    return readOrFound<T>(value::member(object, key), key, std::move(fallback));
}

template <typename T, JsonValue V>
std::optional<T> readLenient(const V& object, std::string_view key) {
    return readLenientFound<T>(value::member(object, key), key);
}

template <typename T>
void write(Json& object, std::string_view key, const T& value) {
    object[std::string(key)] = Codec<T>::encode(value);
}

template <typename T>
void writeIfPresent(Json& object, std::string_view key, const std::optional<T>& value) {
    if (value) object[std::string(key)] = Codec<T>::encode(*value);
}

// ---------------------------------------------------------------------------------------
// Tagged unions

template <JsonValue V = Json>
struct UnionCase {
    std::size_t index;     // position of the case name in the list given to readUnion
    std::string_view name;
    // The member's value, not yet checked (a tape's view is held by value).
    std::conditional_t<std::same_as<V, Json>, const Json&, TapeValue> payload;
};

// Finds the single member named after one of the cases. Fails with a type mismatch
// "Invalid number of keys found, expected one." when none or several are present.
UnionCase<Json> readUnion(const Json& value, std::initializer_list<std::string_view> caseNames);
UnionCase<Json> readUnion(const Json& value, const std::vector<std::string_view>& caseNames);
UnionCase<TapeValue> readUnion(const TapeValue& value, std::initializer_list<std::string_view> caseNames);
UnionCase<TapeValue> readUnion(const TapeValue& value, const std::vector<std::string_view>& caseNames);

// {"caseName": payload}; a payload-less case is written with an empty object.
Json writeUnion(std::string_view caseName, Json payload = Json::object());

// The payload of an unlabelled case: {"_0": value}.
Json unlabelled(Json value);

template <typename T, JsonValue V>
T readUnlabelled(const V& payload) {
    return readRequired<T>(expectObject(payload), "_0");
}

// Runs `read` on a union case's payload, putting the case name on the coding path of any
// failure.
template <JsonValue V, typename F>
auto readCase(const UnionCase<V>& unionCase, F&& read) -> decltype(read(unionCase.payload)) {
    try {
        return read(unionCase.payload);
    } catch (DecodingError& error) {
        throw nested(std::move(error), unionCase.name);
    }
}

// ---------------------------------------------------------------------------------------
// Documents

// Whether every string and every key in the value is valid UTF-8: the condition for the
// value to be written and read back unchanged.
bool allTextIsValidUTF8(const Json& value);

// Parses JSON text; malformed text, and text nested deeper than JsonNesting::maximumDepth,
// is a dataCorrupted error.
std::expected<Json, DecodingError> parse(std::string_view text);

// Parses JSON text as `parse` does, stopping once past `maximumElements` elements (each
// array or object, and each element after a first: JsonNesting::extent's count). A parsed
// value takes tens of bytes per element however short the element's text, so a reader of a
// file that is read at start gives the most elements its largest real file holds, with a
// margin: a file past that is refused with no more than that many elements built, and what
// is built stays within a few times the file's size plus what that many elements take.
std::expected<Json, DecodingError> parse(std::string_view text, std::size_t maximumElements);

template <typename T>
std::expected<T, DecodingError> decode(const Json& json, DateDecoding dates = DateDecoding::internetDateTime) {
    ScopedDateDecoding scope(dates);
    try {
        return Codec<T>::decode(json);
    } catch (DecodingError& error) {
        return std::unexpected(std::move(error));
    }
}

template <typename T>
std::expected<T, DecodingError> decodeText(std::string_view text,
                                          DateDecoding dates = DateDecoding::internetDateTime) {
    auto json = parse(text);
    if (!json) return std::unexpected(std::move(json.error()));
    return decode<T>(*json, dates);
}

// The same with the elements bounded before anything is parsed (see `parse` above).
template <typename T>
std::expected<T, DecodingError> decodeText(std::string_view text, std::size_t maximumElements,
                                          DateDecoding dates = DateDecoding::internetDateTime) {
    auto json = parse(text, maximumElements);
    if (!json) return std::unexpected(std::move(json.error()));
    return decode<T>(*json, dates);
}

template <typename T>
Json encode(const T& value) {
    return Codec<T>::encode(value);
}

}  // namespace dovede::json

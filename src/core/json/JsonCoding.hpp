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

#include <nlohmann/json.hpp>

#include <algorithm>
#include <expected>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json/Codec.hpp"
#include "core/json/DecodingError.hpp"
#include "core/support/Identifier.hpp"
#include "core/support/SharedText.hpp"
#include "core/support/Instant.hpp"
#include "core/support/RawValueEnum.hpp"
#include "core/support/Uuid.hpp"

namespace dovede::json {

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------
// Errors

[[noreturn]] void throwTypeMismatch(std::string_view expectedType, const Json& found);
[[noreturn]] void throwDataCorrupted(std::string description);
[[noreturn]] void throwKeyNotFound(std::string_view key);
[[noreturn]] void throwValueNotFound(std::string_view expectedType);

// Prefixes a path component to an error that escaped from a nested value.
DecodingError nested(DecodingError error, std::string_view component);
DecodingError nestedIndex(DecodingError error, std::size_t index);

// The human name of a JSON value's type, for error sentences ("a number").
std::string_view jsonTypeName(const Json& value);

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
};

// A shared text's JSON form is the string it holds.
template <>
struct Codec<SharedText> {
    static Json encode(const SharedText& value) { return value.str(); }
    static SharedText decode(const Json& json) { return SharedText(Codec<std::string>::decode(json)); }
};

template <>
struct Codec<bool> {
    static Json encode(bool value) { return value; }
    static bool decode(const Json& json);
};

template <>
struct Codec<std::int64_t> {
    static Json encode(std::int64_t value) { return value; }
    static std::int64_t decode(const Json& json);
};

template <>
struct Codec<int> {
    static Json encode(int value) { return value; }
    static int decode(const Json& json);
};

template <>
struct Codec<double> {
    static Json encode(double value) { return value; }
    static double decode(const Json& json);
};

template <>
struct Codec<Instant> {
    static Json encode(const Instant& value);
    static Instant decode(const Json& json);
};

template <>
struct Codec<UUID> {
    static Json encode(const UUID& value);
    static UUID decode(const Json& json);
};

template <typename Tag>
struct Codec<Identifier<Tag>> {
    static Json encode(const Identifier<Tag>& id) { return id.rawValue; }
    static Identifier<Tag> decode(const Json& json) { return Identifier<Tag>(Codec<std::string>::decode(json)); }
};

template <RawValueEnum E>
struct Codec<E> {
    static Json encode(E value) { return std::string(rawValue(value)); }
    static E decode(const Json& json) {
        const std::string raw = Codec<std::string>::decode(json);
        if (auto value = fromRawValue<E>(raw)) return *value;
        throwDataCorrupted("Cannot initialize " + std::string(EnumTraits<E>::typeName) +
                           " from invalid String value " + raw);
    }
};

template <typename T>
Json encodeValue(const T& value) {
    return Codec<T>::encode(value);
}

template <typename T>
T decodeValue(const Json& json) {
    return Codec<T>::decode(json);
}

template <typename T>
struct Codec<std::vector<T>> {
    static Json encode(const std::vector<T>& values) {
        Json out = Json::array();
        for (const auto& value : values) out.push_back(Codec<T>::encode(value));
        return out;
    }
    static std::vector<T> decode(const Json& json) {
        if (!json.is_array()) throwTypeMismatch("Array", json);
        std::vector<T> out;
        out.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            try {
                out.push_back(Codec<T>::decode(json[i]));
            } catch (DecodingError& error) {
                throw nestedIndex(std::move(error), i);
            }
        }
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
    static Map decode(const Json& json) {
        if (!json.is_array()) throwTypeMismatch("Array", json);
        if (json.size() % 2 != 0) {
            throwDataCorrupted("Expected collection of key-value pairs; encountered odd-length array instead.");
        }
        Map out;
        out.reserve(json.size() / 2);
        for (std::size_t i = 0; i < json.size(); i += 2) {
            Identifier<Tag> key;
            try {
                key = Codec<Identifier<Tag>>::decode(json[i]);
            } catch (DecodingError& error) {
                throw nestedIndex(std::move(error), i);
            }
            try {
                out.insert_or_assign(std::move(key), Codec<V>::decode(json[i + 1]));
            } catch (DecodingError& error) {
                throw nestedIndex(std::move(error), i + 1);
            }
        }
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
    static std::map<std::string, V> decode(const Json& json) {
        if (!json.is_object()) throwTypeMismatch("Dictionary", json);
        std::map<std::string, V> out;
        for (auto it = json.begin(); it != json.end(); ++it) {
            try {
                out.emplace(it.key(), Codec<V>::decode(it.value()));
            } catch (DecodingError& error) {
                throw nested(std::move(error), it.key());
            }
        }
        return out;
    }
};

// ---------------------------------------------------------------------------------------
// Records

// The value must be a JSON object; otherwise a type mismatch.
const Json& expectObject(const Json& value);

// A required key: missing fails with keyNotFound, null with valueNotFound.
template <typename T>
T readRequired(const Json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) throwKeyNotFound(key);
    if (it->is_null()) {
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
template <typename T>
std::optional<T> readOptional(const Json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    try {
        return Codec<T>::decode(*it);
    } catch (DecodingError& error) {
        throw nested(std::move(error), key);
    }
}

// A key with a default for missing or null; a value of the wrong type still fails.
template <typename T>
T readOr(const Json& object, std::string_view key, T fallback) {
    if (auto value = readOptional<T>(object, key)) return std::move(*value);
    return fallback;
}

// A field that never fails reading: a missing key, null, a value of another type and a
// text that names no case all read as absent, so that values added later are tolerated.
template <typename T>
std::optional<T> readLenient(const Json& object, std::string_view key) {
    try {
        return readOptional<T>(object, key);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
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

struct UnionCase {
    std::size_t index;     // position of the case name in the list given to readUnion
    std::string_view name;
    const Json& payload;   // the member's value, not yet checked
};

// Finds the single member named after one of the cases. Fails with a type mismatch
// "Invalid number of keys found, expected one." when none or several are present.
UnionCase readUnion(const Json& value, std::initializer_list<std::string_view> caseNames);
UnionCase readUnion(const Json& value, const std::vector<std::string_view>& caseNames);

// {"caseName": payload}; a payload-less case is written with an empty object.
Json writeUnion(std::string_view caseName, Json payload = Json::object());

// The payload of an unlabelled case: {"_0": value}.
Json unlabelled(Json value);

template <typename T>
T readUnlabelled(const Json& payload) {
    return readRequired<T>(expectObject(payload), "_0");
}

// Runs `read` on a union case's payload, putting the case name on the coding path of any
// failure.
template <typename F>
auto readCase(const UnionCase& unionCase, F&& read) -> decltype(read(unionCase.payload)) {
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

template <typename T>
Json encode(const T& value) {
    return Codec<T>::encode(value);
}

}  // namespace dovede::json

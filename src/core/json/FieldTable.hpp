#pragma once

// Records written once, as a table of (key, member) pairs that both the writer and the
// reader walk, so a key cannot drift between the two directions. Include this only from
// .cpp files: it pulls in nlohmann/json.hpp.
//
//     static constexpr auto fields = std::tuple{
//         field("id", &Person::id),
//         field("displayName", &Person::displayName),   // std::optional: left out when absent
//     };
//     Json encode(const Person& value) { return encodeFields(value, fields); }
//     Person decode(const Json& json) { return decodeFields<Person>(json, fields); }
//
// The table lists the members in their declaration order: the record is built by
// aggregate initialisation from the fields read in that order, so the first field that
// fails is the one reported. Writing order is free (objects are written with sorted keys).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "core/json/JsonCoding.hpp"
#include "core/support/types/Boxed.hpp"

namespace dovede::json {

namespace detail {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// How a member reads: `strict` as its type says; `lenient` (optional members) reads a
// value that does not decode as absent (see readLenient); `orEmpty` (other members) reads
// a missing or null key as the empty value, for fields that earlier writers left out.
enum class FieldReading { strict, lenient, orEmpty };

// One member under one key. A std::optional member is written only when present and
// reads missing or null as absent; any other member is required.
template <typename Record, typename Member>
struct Field {
    std::string_view key;
    Member Record::* member;
    FieldReading reading = FieldReading::strict;

    void writeTo(Json& object, const Record& record) const {
        if constexpr (detail::IsOptional<Member>::value) {
            writeIfPresent(object, key, record.*member);
        } else {
            write(object, key, record.*member);
        }
    }

    template <JsonValue V>
    Member readFrom(const V& object) const {
        return readFound(value::member(object, key));
    }

    // The same given the member found under the key (see readRequiredFound).
    template <typename Found>
    Member readFound(const Found& found) const {
        if constexpr (detail::IsOptional<Member>::value) {
            using Value = typename Member::value_type;
            if (reading == FieldReading::lenient) return readLenientFound<Value>(found, key);
            return readOptionalFound<Value>(found, key);
        } else {
            if constexpr (std::is_default_constructible_v<Member>) {
                if (reading == FieldReading::orEmpty) return readOrFound<Member>(found, key, Member{});
            }
            return readRequiredFound<Member>(found, key);
        }
    }
};

template <typename Record, typename Member>
constexpr Field<Record, Member> field(std::string_view key, Member Record::* member) {
    return {key, member, FieldReading::strict};
}

// An optional member that never fails reading, so that values added later are tolerated.
template <typename Record, typename Value>
constexpr Field<Record, std::optional<Value>> lenientField(std::string_view key, std::optional<Value> Record::* member) {
    return {key, member, FieldReading::lenient};
}

// A member that earlier writers left out: missing or null reads as the empty value; a
// present value of the wrong type still fails.
template <typename Record, typename Member>
constexpr Field<Record, Member> fieldOrEmpty(std::string_view key, Member Record::* member) {
    static_assert(std::is_default_constructible_v<Member>, "an empty value is a default-constructed one");
    return {key, member, FieldReading::orEmpty};
}

// The record's members as one JSON object.
template <typename Record, typename... Members>
Json encodeFields(const Record& record, const std::tuple<Field<Record, Members>...>& fields) {
    Json out = Json::object();
    std::apply([&](const auto&... each) { (each.writeTo(out, record), ...); }, fields);
    return out;
}

// The record read from a JSON object; anything else is a type mismatch.
template <typename Record, typename... Members>
Record decodeFields(const Json& json, const std::tuple<Field<Record, Members>...>& fields) {
    const Json& object = expectObject(json);
    // A braced list is evaluated left to right: the fields are read in table order.
    return std::apply([&](const auto&... each) { return Record{each.readFrom(object)...}; }, fields);
}

// The same over a tape, whose object is walked once, each member matched to its field (a
// repeated key keeps its last value, as nlohmann's object does) rather than searched for
// once per field.
template <typename Record, typename... Members>
Record decodeFields(const TapeValue& json, const std::tuple<Field<Record, Members>...>& fields) {
    const TapeValue& object = expectObject(json);
    constexpr std::size_t count = sizeof...(Members);
    const std::array<std::string_view, count> keys =
        std::apply([](const auto&... each) { return std::array<std::string_view, count>{each.key...}; }, fields);
    std::array<std::optional<TapeValue>, count> found{};
    object.forEachMember([&](std::string_view key, const TapeValue& member) {
        for (std::size_t i = 0; i < count; ++i) {
            if (keys[i] == key) {
                found[i] = member;
                return;
            }
        }
    });
    std::size_t next = 0;
    return std::apply([&](const auto&... each) { return Record{each.readFound(found[next++])...}; }, fields);
}

// A boxed member has the JSON form of the value it holds.
template <typename T>
struct Codec<Boxed<T>> {
    static Json encode(const Boxed<T>& value) { return Codec<T>::encode(value.get()); }
    template <JsonValue V>
    static Boxed<T> decode(const V& json) { return Boxed<T>(Codec<T>::decode(json)); }
};

}  // namespace dovede::json

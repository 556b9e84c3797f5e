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

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "core/json/JsonCoding.hpp"
#include "core/support/Boxed.hpp"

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
        if constexpr (detail::IsOptional<Member>::value) {
            using Value = typename Member::value_type;
            if (reading == FieldReading::lenient) return readLenient<Value>(object, key);
            return readOptional<Value>(object, key);
        } else {
            if constexpr (std::is_default_constructible_v<Member>) {
                if (reading == FieldReading::orEmpty) return readOr<Member>(object, key, Member{});
            }
            return readRequired<Member>(object, key);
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
template <typename Record, JsonValue V, typename... Members>
Record decodeFields(const V& json, const std::tuple<Field<Record, Members>...>& fields) {
    const V& object = expectObject(json);
    // A braced list is evaluated left to right: the fields are read in table order.
    return std::apply([&](const auto&... each) { return Record{each.readFrom(object)...}; }, fields);
}

// A boxed member has the JSON form of the value it holds.
template <typename T>
struct Codec<Boxed<T>> {
    static Json encode(const Boxed<T>& value) { return Codec<T>::encode(value.get()); }
    template <JsonValue V>
    static Boxed<T> decode(const V& json) { return Boxed<T>(Codec<T>::decode(json)); }
};

}  // namespace dovede::json

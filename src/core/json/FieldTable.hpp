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
// A record that lists its members beside its struct (the list its hash reads) gives only
// the keys, in the members' order: `fieldsOf<Person>("id", "displayName")`.
//
// The table lists the members in their declaration order: the record is built by
// aggregate initialisation from the fields read in that order, so the first field that
// fails is the one reported. Writing order is free (objects are written with sorted keys).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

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
// a missing or null key as the empty value, for fields that earlier writers left out;
// `orFallback` reads a missing or null key as the field's fallback; `lenientOrFallback`
// reads anything that does not decode as the fallback, so one odd value hides nothing;
// `nullable` (optional members) is read as usual but written as null when absent, for the
// forms that spell "none" out.
enum class FieldReading { strict, lenient, orEmpty, orFallback, lenientOrFallback, nullable };

// No fallback: the field reads as its reading says.
struct NoFallback {
    friend constexpr bool operator==(NoFallback, NoFallback) = default;
};

// One member under one key. A std::optional member is written only when present and
// reads missing or null as absent; any other member is required. `Fallback` is a literal
// value the member is built from when the reading asks for one.
template <typename Record, typename Member, typename Fallback = NoFallback>
struct Field {
    std::string_view key;
    Member Record::* member;
    FieldReading reading = FieldReading::strict;
    Fallback fallback{};

    void writeTo(Json& object, const Record& record) const {
        if constexpr (detail::IsOptional<Member>::value) {
            if (reading == FieldReading::nullable && !(record.*member)) {
                object[std::string(key)] = nullptr;
                return;
            }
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
        if constexpr (!std::is_same_v<Fallback, NoFallback>) {
            if (reading == FieldReading::lenientOrFallback) {
                if (auto value = readLenientFound<Member>(found, key)) return std::move(*value);
                return Member(fallback);
            }
            return readOrFound<Member>(found, key, Member(fallback));
        } else if constexpr (detail::IsOptional<Member>::value) {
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

// ---------------------------------------------------------------------------------------
// Tables over a record's member list

// The key of one member in a table built by fieldsOf, with how it reads.
struct FieldKey {
    std::string_view key;
    FieldReading reading = FieldReading::strict;
    constexpr FieldKey(std::string_view key, FieldReading reading = FieldReading::strict)
        : key(key), reading(reading) {}
    constexpr FieldKey(const char* key) : key(key) {}
};

template <typename Fallback>
struct FieldKeyOr {
    std::string_view key;
    FieldReading reading;
    Fallback fallback;
};

// An optional member read leniently (lenientField).
constexpr FieldKey lenientKey(std::string_view key) { return {key, FieldReading::lenient}; }
// A member that reads missing or null as empty (fieldOrEmpty).
constexpr FieldKey keyOrEmpty(std::string_view key) { return {key, FieldReading::orEmpty}; }
// An optional member written as null when absent.
constexpr FieldKey nullableKey(std::string_view key) { return {key, FieldReading::nullable}; }
// A member that reads missing or null as `fallback`.
template <typename Fallback>
constexpr FieldKeyOr<Fallback> keyOr(std::string_view key, Fallback fallback) {
    return {key, FieldReading::orFallback, fallback};
}
// A member that reads anything that does not decode as `fallback`.
template <typename Fallback>
constexpr FieldKeyOr<Fallback> lenientKeyOr(std::string_view key, Fallback fallback) {
    return {key, FieldReading::lenientOrFallback, fallback};
}

namespace detail {
template <typename Record, typename Member>
constexpr Field<Record, Member> fieldFor(Member Record::* member, const FieldKey& key) {
    if ((key.reading == FieldReading::lenient || key.reading == FieldReading::nullable) && !IsOptional<Member>::value) {
        throw "a lenient or nullable key needs an optional member";
    }
    return {key.key, member, key.reading};
}
template <typename Record, typename Member, typename Fallback>
constexpr Field<Record, Member, Fallback> fieldFor(Member Record::* member, const FieldKeyOr<Fallback>& key) {
    static_assert(std::is_constructible_v<Member, Fallback>, "the fallback makes the member");
    return {key.key, member, key.reading, key.fallback};
}
constexpr FieldKey asKey(const char* key) { return FieldKey(key); }
constexpr FieldKey asKey(FieldKey key) { return key; }
template <typename Fallback>
constexpr FieldKeyOr<Fallback> asKey(FieldKeyOr<Fallback> key) {
    return key;
}
}  // namespace detail

// The field table of a record that lists its members once beside its struct
// (`static constexpr auto members = std::tuple{&Record::a, &Record::b, …}`, the list its
// hash reads too): one key for each member, in the members' order.
//
//     constexpr auto personFields = fieldsOf<Person>("id", "displayName");
template <typename Record, typename... Keys>
constexpr auto fieldsOf(const Keys&... keys) {
    constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Record::members)>>;
    static_assert(sizeof...(Keys) == count, "one key for each of the record's members, in their order");
    const auto keyTuple = std::tuple{detail::asKey(keys)...};
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple{detail::fieldFor(std::get<I>(Record::members), std::get<I>(keyTuple))...};
    }(std::make_index_sequence<count>{});
}

// The record's members as one JSON object.
template <typename Record, typename... Fields>
Json encodeFields(const Record& record, const std::tuple<Fields...>& fields) {
    Json out = Json::object();
    std::apply([&](const auto&... each) { (each.writeTo(out, record), ...); }, fields);
    return out;
}

// The record read from a JSON object; anything else is a type mismatch.
template <typename Record, typename... Fields>
Record decodeFields(const Json& json, const std::tuple<Fields...>& fields) {
    const Json& object = expectObject(json);
    // A braced list is evaluated left to right: the fields are read in table order.
    return std::apply([&](const auto&... each) { return Record{each.readFrom(object)...}; }, fields);
}

// A record built on a base record (`struct Record : Base`), its table split in two: the
// base's fields are read first, as a record of their own, then the record's own fields in
// their order, and the record is built with the base braced as its first element, never
// spread over the base's members by brace elision.
template <typename Record, typename Base, typename... BaseFields, typename... OwnFields>
Record decodeFieldsOnBase(const Json& json, const std::tuple<BaseFields...>& baseFields,
                          const std::tuple<OwnFields...>& ownFields) {
    static_assert(std::is_base_of_v<Base, Record>, "the base is the record's base");
    Base base = decodeFields<Base>(json, baseFields);
    return std::apply([&](const auto&... each) { return Record{std::move(base), each.readFrom(json)...}; }, ownFields);
}

namespace detail {
// Which field the member at each position of a record's object was the last time one of
// its type was read. A long document writes its records alike (the same keys, sorted), so
// the field guessed for a position is nearly always the one, found with one comparison
// instead of a search through the table. Only a guess: a member it does not name is
// searched for, and the guess is then corrected.
template <std::size_t count>
struct MemberOrderGuess {
    static constexpr std::size_t positions = 64;
    static constexpr std::uint8_t unknown = 0xFF;
    std::array<std::uint8_t, positions> fieldAt;
    constexpr MemberOrderGuess() { fieldAt.fill(unknown); }
};
}  // namespace detail

// The same over a tape, whose object is walked once, each member matched to its field (a
// repeated key keeps its last value, as nlohmann's object does) rather than searched for
// once per field.
template <typename Record, typename... Fields>
Record decodeFields(const TapeValue& json, const std::tuple<Fields...>& fields) {
    const TapeValue& object = expectObject(json);
    constexpr std::size_t count = sizeof...(Fields);
    static_assert(count < detail::MemberOrderGuess<count>::unknown, "a field's position fits the guess");
    const std::array<std::string_view, count> keys =
        std::apply([](const auto&... each) { return std::array<std::string_view, count>{each.key...}; }, fields);
    // One guess per record type and thread; tables of one type with other keys only guess
    // worse.
    thread_local detail::MemberOrderGuess<count> guess;
    std::array<std::optional<TapeValue>, count> found{};
    std::size_t position = 0;
    object.forEachMember([&](std::string_view key, const TapeValue& member) {
        const bool guessed = position < guess.positions;
        if (guessed) {
            const std::size_t i = guess.fieldAt[position];
            if (i < count && TapeValue::sameName(keys[i], key)) {
                found[i] = member;
                ++position;
                return;
            }
        }
        std::size_t match = detail::MemberOrderGuess<count>::unknown;
        for (std::size_t i = 0; i < count; ++i) {
            if (TapeValue::sameName(keys[i], key)) {
                found[i] = member;
                match = i;
                break;
            }
        }
        if (guessed) guess.fieldAt[position] = static_cast<std::uint8_t>(match);
        ++position;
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

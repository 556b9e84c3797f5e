#pragma once

// Expansions shared by the tables of the tagged unions whose cases are records (the
// workspace commands and events). A table lists every case once, with its fields as
//   REQUIRED(Type, label)  always present;
//   OPTIONAL(Type, label)  std::optional, left out when absent, null reads as absent;
//   LENIENT(Type, label)   std::optional that never fails reading: anything that is not
//                          a valid value reads as absent.
// The payload structs, their equality and hashing and their JSON writer and reader are
// all produced from that one list, so a field cannot be added to one and missed by another.

#include <optional>
#include <type_traits>
#include <variant>

#define DOVEDE_UNION_MEMBER_REQUIRED(Type, label) Type label;
#define DOVEDE_UNION_MEMBER_OPTIONAL(Type, label) std::optional<Type> label;

#define DOVEDE_UNION_HASH_FIELD(Type, label) hasher.combine(label);

// Used inside a JSON codec (.cpp files only): `out` is the payload object being written,
// `value` the case record.
#define DOVEDE_UNION_WRITE_REQUIRED(Type, label) write(out, #label, value.label);
#define DOVEDE_UNION_WRITE_OPTIONAL(Type, label) writeIfPresent(out, #label, value.label);

// Used inside a braced initializer (evaluated left to right, so the first failure in
// field order is the one reported): `payload` is the case's JSON object.
#define DOVEDE_UNION_READ_REQUIRED(Type, label) readRequired<Type>(payload, #label),
#define DOVEDE_UNION_READ_OPTIONAL(Type, label) readOptional<Type>(payload, #label),
#define DOVEDE_UNION_READ_LENIENT(Type, label) readLenient<Type>(payload, #label),

// For expansions that only need the case names.
#define DOVEDE_UNION_IGNORE_FIELD(Type, label)

namespace dovede::detail {

// std::variant of every type after the first. A table expanded as ", CaseStruct" per case
// gives a list with a leading comma; a placeholder type in front absorbs it.
template <typename Placeholder, typename... Cases>
struct VariantOfTail {
    using type = std::variant<Cases...>;
};

// Whether T is one of the variant's alternatives (for converting constructors).
template <typename T, typename Variant>
struct IsVariantAlternative : std::false_type {};
template <typename T, typename... Cases>
struct IsVariantAlternative<T, std::variant<Cases...>> : std::bool_constant<(std::is_same_v<T, Cases> || ...)> {};

}  // namespace dovede::detail

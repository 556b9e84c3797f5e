#pragma once

#include <type_traits>
#include <variant>

namespace dovede {

namespace detail {
template <typename T, typename Variant>
struct IsAlternativeOf : std::false_type {};
template <typename T, typename... Alternatives>
struct IsAlternativeOf<T, std::variant<Alternatives...>>
    : std::bool_constant<(std::is_same_v<T, Alternatives> || ...)> {};
}  // namespace detail

// Whether T is exactly one of the variant's alternatives: lets a union wrapper convert
// from its cases without also converting from whatever a case converts from.
template <typename T, typename Variant>
concept AlternativeOf = detail::IsAlternativeOf<T, Variant>::value;

}  // namespace dovede

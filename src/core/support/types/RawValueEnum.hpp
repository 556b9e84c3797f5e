#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace dovede {

// Closed vocabularies whose cases have fixed raw texts. A vocabulary specialises
// EnumTraits with its type name and its cases in declaration order:
//
//   template <> struct EnumTraits<WorkLane> {
//       static constexpr std::string_view typeName = "WorkLane";
//       static constexpr std::array cases{EnumCase<WorkLane>{WorkLane::backlog, "backlog"}, ...};
//   };
template <typename E>
struct EnumCase {
    E value;
    std::string_view raw;
};

template <typename E>
struct EnumTraits;

template <typename E>
concept RawValueEnum = requires {
    EnumTraits<E>::typeName;
    EnumTraits<E>::cases;
};

template <RawValueEnum E>
constexpr std::string_view rawValue(E value) {
    for (const auto& entry : EnumTraits<E>::cases) {
        if (entry.value == value) return entry.raw;
    }
    return {};
}

// The case whose raw text equals the text exactly (case-sensitive, no trimming).
template <RawValueEnum E>
constexpr std::optional<E> fromRawValue(std::string_view raw) {
    for (const auto& entry : EnumTraits<E>::cases) {
        if (entry.raw == raw) return entry.value;
    }
    return std::nullopt;
}

// Every case in declaration order.
template <RawValueEnum E>
std::vector<E> allCases() {
    std::vector<E> out;
    out.reserve(EnumTraits<E>::cases.size());
    for (const auto& entry : EnumTraits<E>::cases) out.push_back(entry.value);
    return out;
}

}  // namespace dovede

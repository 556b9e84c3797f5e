/*
 * Lists the input document kinds with their wire texts in an `EnumTraits` table, and adds a hash;
 * the JSON reader picks the record to read by looking up a document's `input_kind` here.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The kind of a source-fact input document. Its wire texts are read exactly, case included.
enum class YondelSourceFactInputKind : std::uint8_t {
    taskState,
    blockerLifecycle,
    taskRelease,
    consequenceClassification,
};

template <>
struct EnumTraits<YondelSourceFactInputKind> {
    static constexpr std::string_view typeName = "YondelSourceFactInputKind";
    // The record readers compare `input_kind` with the same texts written as literals, so a text
    // changed here must change there too, or documents of that kind are refused.
    static constexpr std::array cases{
        EnumCase<YondelSourceFactInputKind>{YondelSourceFactInputKind::taskState, "task_state"},
        EnumCase<YondelSourceFactInputKind>{YondelSourceFactInputKind::blockerLifecycle, "blocker_lifecycle"},
        EnumCase<YondelSourceFactInputKind>{YondelSourceFactInputKind::taskRelease, "task_release"},
        EnumCase<YondelSourceFactInputKind>{YondelSourceFactInputKind::consequenceClassification, "consequence_classification"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::YondelSourceFactInputKind> {
    std::size_t operator()(dovede::YondelSourceFactInputKind value) const noexcept { return static_cast<std::size_t>(value); }
};

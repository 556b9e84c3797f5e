/*
 * Names the two types of subject a fact can have, with a table of their wire texts and a hash by
 * enumerator position. The wire text is spelled separately from the enumerator:
 * taskBlockerRelation travels as "task_blocker_relation", so neither can be derived from the
 * other's spelling.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// What a source-fact body is about. Its wire texts are read exactly, case included.
enum class YondelSourceSubjectType : std::uint8_t {
    task,
    taskBlockerRelation,
};

template <>
struct EnumTraits<YondelSourceSubjectType> {
    static constexpr std::string_view typeName = "YondelSourceSubjectType";
    static constexpr std::array cases{
        EnumCase<YondelSourceSubjectType>{YondelSourceSubjectType::task, "task"},
        EnumCase<YondelSourceSubjectType>{YondelSourceSubjectType::taskBlockerRelation, "task_blocker_relation"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::YondelSourceSubjectType> {
    std::size_t operator()(dovede::YondelSourceSubjectType value) const noexcept { return static_cast<std::size_t>(value); }
};

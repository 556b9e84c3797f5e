/*
 * Gives each end reason a fixed wire text in an `EnumTraits` table, which lets the generic enum
 * helpers turn document text into a case, and adds a hash for unordered containers.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Why a consequence classification ended. Its wire texts are read exactly, case included.
enum class YondelConsequenceEndReason : std::uint8_t {
    withdrawn,
    taskDeleted,
    superseded,
};

template <>
struct EnumTraits<YondelConsequenceEndReason> {
    static constexpr std::string_view typeName = "YondelConsequenceEndReason";
    // `taskDeleted` travels as "task_deleted": the text, not the enumerator's name, is the
    // document format, so changing a text here changes what is read and written.
    static constexpr std::array cases{
        EnumCase<YondelConsequenceEndReason>{YondelConsequenceEndReason::withdrawn, "withdrawn"},
        EnumCase<YondelConsequenceEndReason>{YondelConsequenceEndReason::taskDeleted, "task_deleted"},
        EnumCase<YondelConsequenceEndReason>{YondelConsequenceEndReason::superseded, "superseded"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::YondelConsequenceEndReason> {
    std::size_t operator()(dovede::YondelConsequenceEndReason value) const noexcept { return static_cast<std::size_t>(value); }
};

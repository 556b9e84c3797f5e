/*
 * Defines the two events of a consequence classification, with the table that ties each to its
 * wire text and a hash for use as a key in unordered containers.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A consequence classification asserted or ended. Its wire texts are read exactly, case included.
enum class YondelConsequenceClassificationEvent : std::uint8_t {
    assertion,
    end,
};

template <>
struct EnumTraits<YondelConsequenceClassificationEvent> {
    static constexpr std::string_view typeName = "YondelConsequenceClassificationEvent";
    // The first wire text is "assert", not the enumerator's name `assertion`, so the name cannot
    // stand in for it.
    static constexpr std::array cases{
        EnumCase<YondelConsequenceClassificationEvent>{YondelConsequenceClassificationEvent::assertion, "assert"},
        EnumCase<YondelConsequenceClassificationEvent>{YondelConsequenceClassificationEvent::end, "end"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::YondelConsequenceClassificationEvent> {
    // Distinct events get distinct hashes: 0 for `assertion`, 1 for `end`.
    std::size_t operator()(dovede::YondelConsequenceClassificationEvent value) const noexcept { return static_cast<std::size_t>(value); }
};

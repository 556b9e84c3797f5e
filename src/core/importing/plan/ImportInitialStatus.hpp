/*
 * Ties each starting status to its text, which EnumTraits supplies.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The status an imported task starts in.
enum class ImportInitialStatus : std::uint8_t {
    backlog,
    inMotion,
};

// "inMotion" keeps its capital letter, unlike the snake_case keys around it in the JSON, so the
// text must not be restyled.
template <>
struct EnumTraits<ImportInitialStatus> {
    static constexpr std::string_view typeName = "ImportInitialStatus";
    static constexpr std::array cases{
        EnumCase<ImportInitialStatus>{ImportInitialStatus::backlog, "backlog"},
        EnumCase<ImportInitialStatus>{ImportInitialStatus::inMotion, "inMotion"},
    };
};

}  // namespace dovede

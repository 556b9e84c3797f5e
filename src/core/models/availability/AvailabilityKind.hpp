/*
 * Lists the reasons for an absence and ties each to its text form through EnumTraits.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Why a person is away.
enum class AvailabilityKind : std::uint8_t { holiday, conference, workTravel, unavailable };

template <>
struct EnumTraits<AvailabilityKind> {
    static constexpr std::string_view typeName = "AvailabilityKind";
    // Each enumerator needs its own entry here. The text can differ from the enumerator's name:
    // workTravel is "work_travel", so text must not be derived from the name.
    static constexpr std::array cases{
        EnumCase<AvailabilityKind>{AvailabilityKind::holiday, "holiday"},
        EnumCase<AvailabilityKind>{AvailabilityKind::conference, "conference"},
        EnumCase<AvailabilityKind>{AvailabilityKind::workTravel, "work_travel"},
        EnumCase<AvailabilityKind>{AvailabilityKind::unavailable, "unavailable"},
    };
};

}  // namespace dovede

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Why a person is away.
enum class AvailabilityKind : std::uint8_t { holiday, conference, workTravel, unavailable };

template <>
struct EnumTraits<AvailabilityKind> {
    static constexpr std::string_view typeName = "AvailabilityKind";
    static constexpr std::array cases{
        EnumCase<AvailabilityKind>{AvailabilityKind::holiday, "holiday"},
        EnumCase<AvailabilityKind>{AvailabilityKind::conference, "conference"},
        EnumCase<AvailabilityKind>{AvailabilityKind::workTravel, "work_travel"},
        EnumCase<AvailabilityKind>{AvailabilityKind::unavailable, "unavailable"},
    };
};

// The reason's name in menus and on cards.
constexpr std::string_view title(AvailabilityKind kind) {
    switch (kind) {
        case AvailabilityKind::holiday: return "Holiday";
        case AvailabilityKind::conference: return "Conference";
        case AvailabilityKind::workTravel: return "Work travel";
        case AvailabilityKind::unavailable: return "Unavailable";
    }
    return "Holiday";
}

// How reachable a person usually stays for this reason: at a conference or travelling for
// work one still reads messages.
constexpr AvailabilityMode defaultMode(AvailabilityKind kind) {
    return kind == AvailabilityKind::conference || kind == AvailabilityKind::workTravel ? AvailabilityMode::limited
                                                                                         : AvailabilityMode::unavailable;
}

// Whether the reason may be declared with limited availability; "unavailable" cannot.
constexpr bool allowsLimited(AvailabilityKind kind) { return kind != AvailabilityKind::unavailable; }

}  // namespace dovede

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/board/SignalTone.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A person's pressure reading on the team-pressure card.
enum class MomentumPressureBand : std::uint8_t { low, medium, high, unknown };

template <>
struct EnumTraits<MomentumPressureBand> {
    static constexpr std::string_view typeName = "MomentumPressureBand";
    static constexpr std::array cases{
        EnumCase<MomentumPressureBand>{MomentumPressureBand::low, "low"},
        EnumCase<MomentumPressureBand>{MomentumPressureBand::medium, "medium"},
        EnumCase<MomentumPressureBand>{MomentumPressureBand::high, "high"},
        EnumCase<MomentumPressureBand>{MomentumPressureBand::unknown, "unknown"},
    };
};

namespace MomentumPressureBands {

// The band whose raw value is exactly the code; unknown for none or any other code.
MomentumPressureBand band(const std::optional<std::string>& code);
std::string_view title(MomentumPressureBand band);
std::string_view groupTitle(MomentumPressureBand band);
SignalTone tone(MomentumPressureBand band);

}  // namespace MomentumPressureBands

}  // namespace dovede

template <>
struct std::hash<dovede::MomentumPressureBand> {
    std::size_t operator()(dovede::MomentumPressureBand value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

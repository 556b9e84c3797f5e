#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The tone of every signal, chip and banner; the UI kit maps each to a text colour and a
// background wash.
enum class SignalTone : std::uint8_t { neutral, positive, warning, critical, info };

template <>
struct EnumTraits<SignalTone> {
    static constexpr std::string_view typeName = "SignalTone";
    static constexpr std::array cases{
        EnumCase<SignalTone>{SignalTone::neutral, "neutral"},   EnumCase<SignalTone>{SignalTone::positive, "positive"},
        EnumCase<SignalTone>{SignalTone::warning, "warning"},   EnumCase<SignalTone>{SignalTone::critical, "critical"},
        EnumCase<SignalTone>{SignalTone::info, "info"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::SignalTone> {
    std::size_t operator()(dovede::SignalTone value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

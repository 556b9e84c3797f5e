/*
 * Names the four origins a team-pressure document can state, with the raw text and hash for each.
 * The raw names equal the enumerator names.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Where a team-pressure document's figures come from.
enum class MomentumPressureWireSource : std::uint8_t {
    visibleOnly,
    projectMismatch,
    workspaceSignals,
    workspaceSignalsPartial,
};

template <>
struct EnumTraits<MomentumPressureWireSource> {
    using S = MomentumPressureWireSource;
    static constexpr std::string_view typeName = "MomentumPressureWireSource";
    // The texts are spelled out separately, so renaming an enumerator does not change its raw
    // value.
    static constexpr std::array cases{
        EnumCase<S>{S::visibleOnly, "visibleOnly"},
        EnumCase<S>{S::projectMismatch, "projectMismatch"},
        EnumCase<S>{S::workspaceSignals, "workspaceSignals"},
        EnumCase<S>{S::workspaceSignalsPartial, "workspaceSignalsPartial"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::MomentumPressureWireSource> {
    // Hashes the raw name, so the result does not depend on the enumerators' order.
    std::size_t operator()(dovede::MomentumPressureWireSource value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

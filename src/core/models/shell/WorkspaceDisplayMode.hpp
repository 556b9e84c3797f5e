#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How the task surface shows the tasks. Held only by the running workspace store, so it
// has no JSON form of its own.
enum class WorkspaceDisplayMode : std::uint8_t {
    board,
    focusLists,
};

template <>
struct EnumTraits<WorkspaceDisplayMode> {
    static constexpr std::string_view typeName = "WorkspaceDisplayMode";
    static constexpr std::array cases{
        EnumCase<WorkspaceDisplayMode>{WorkspaceDisplayMode::board, "board"},
        EnumCase<WorkspaceDisplayMode>{WorkspaceDisplayMode::focusLists, "focusLists"},
    };
};

constexpr std::string_view id(WorkspaceDisplayMode mode) { return rawValue(mode); }

// The picker's label; singular for focusLists.
constexpr std::string_view title(WorkspaceDisplayMode mode) {
    switch (mode) {
        case WorkspaceDisplayMode::board: return "Board";
        case WorkspaceDisplayMode::focusLists: return "Focus List";
    }
    return {};
}

}  // namespace dovede

template <>
struct std::hash<dovede::WorkspaceDisplayMode> {
    std::size_t operator()(dovede::WorkspaceDisplayMode value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The kind of board a shared project has. On a personal board every task belongs to the
// account that created it; on a collective board members take tasks and give them back.
enum class ProjectBoardMode : std::uint8_t {
    personal,
    collective,
};

template <>
struct EnumTraits<ProjectBoardMode> {
    static constexpr std::string_view typeName = "ProjectBoardMode";
    static constexpr std::array cases{
        EnumCase<ProjectBoardMode>{ProjectBoardMode::personal, "personal"},
        EnumCase<ProjectBoardMode>{ProjectBoardMode::collective, "collective"},
    };
};

// The version of the event contract a project of this board mode writes under: the
// case's position plus 2.
constexpr int eventContractVersion(ProjectBoardMode mode) { return static_cast<int>(mode) + 2; }

// The producer contract sent with every command written to such a project
// ("dovede.lifecycle.v2" for personal boards, "dovede.lifecycle.v3" for collective ones).
inline std::string producerContract(ProjectBoardMode mode) {
    return "dovede.lifecycle.v" + std::to_string(eventContractVersion(mode));
}

}  // namespace dovede

template <>
struct std::hash<dovede::ProjectBoardMode> {
    std::size_t operator()(dovede::ProjectBoardMode value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

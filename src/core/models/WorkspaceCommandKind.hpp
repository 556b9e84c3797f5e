#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/models/UnionTableMacros.hpp"
#include "core/models/WorkspaceCommandTable.hpp"
#include "core/support/RawValueEnum.hpp"

namespace dovede {

// The names of the workspace command cases as a closed vocabulary. The raw value is the
// case name. Its order (the enumerators' values and `allCases`) puts
// deleteCompletedWorkItem before the two create-with-blocker kinds, unlike the command
// union itself.
enum class WorkspaceCommandKind : std::uint8_t {
#define DOVEDE_COMMAND_KIND_ENUMERATOR(name, Name, position, fields) name = position,
    DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_KIND_ENUMERATOR, DOVEDE_UNION_IGNORE_FIELD,
                                   DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_COMMAND_KIND_ENUMERATOR
};

namespace detail {

// The kinds with their raw values, placed by their position in the kind order.
consteval auto workspaceCommandKindCases() {
    constexpr EnumCase<WorkspaceCommandKind> inUnionOrder[] = {
#define DOVEDE_COMMAND_KIND_CASE(name, Name, position, fields) {WorkspaceCommandKind::name, #name},
        DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_KIND_CASE, DOVEDE_UNION_IGNORE_FIELD,
                                       DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_COMMAND_KIND_CASE
    };
    std::array<EnumCase<WorkspaceCommandKind>, std::size(inUnionOrder)> inKindOrder{};
    for (const auto& entry : inUnionOrder) inKindOrder[static_cast<std::size_t>(entry.value)] = entry;
    return inKindOrder;
}

}  // namespace detail

template <>
struct EnumTraits<WorkspaceCommandKind> {
    static constexpr std::string_view typeName = "WorkspaceCommandKind";
    static constexpr auto cases = detail::workspaceCommandKindCases();
};

// Every kind position is used exactly once.
static_assert([] {
    for (std::size_t i = 0; i < EnumTraits<WorkspaceCommandKind>::cases.size(); ++i) {
        const auto& entry = EnumTraits<WorkspaceCommandKind>::cases[i];
        if (entry.raw.empty() || static_cast<std::size_t>(entry.value) != i) return false;
    }
    return true;
}());

}  // namespace dovede

template <>
struct std::hash<dovede::WorkspaceCommandKind> {
    std::size_t operator()(dovede::WorkspaceCommandKind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

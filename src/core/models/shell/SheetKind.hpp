#pragma once

#include <cstddef>
#include <cstdint>

namespace dovede {

// The kinds of sheet and overlay shown over the workspace, one case per kind, in the order
// of `PresentedSheet`'s alternatives.
enum class SheetKind : std::uint8_t {
    syncStatus,
    unblockingQuestion,
    connectApp,
    projectLifecycle,
    createProject,
};

inline constexpr std::size_t sheetKindCount = static_cast<std::size_t>(SheetKind::createProject) + 1;

}  // namespace dovede

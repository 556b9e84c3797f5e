#pragma once

#include <array>
#include <cstdint>

namespace dovede {

// The effects a project can have beyond its own data.
enum class WorkspaceProjectEffect : std::uint8_t {
    // Its events are exported to the world-model service.
    worldModelExport,
    // It becomes a shared project.
    share,
    // It is moved under a team.
    promoteToTeam,
    // It is bound as the local origin of a shared project.
    bindAsSharedOrigin,
};

inline constexpr std::array<WorkspaceProjectEffect, 4> allWorkspaceProjectEffects{
    WorkspaceProjectEffect::worldModelExport,
    WorkspaceProjectEffect::share,
    WorkspaceProjectEffect::promoteToTeam,
    WorkspaceProjectEffect::bindAsSharedOrigin,
};

}  // namespace dovede

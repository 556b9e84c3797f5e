#pragma once

#include <cstdint>

namespace dovede {

// What the application starts when its window changes scene phase.
enum class ScenePhaseReaction : std::uint8_t {
    none,
    // Refresh everything shared, then clear the session's error when it refreshed.
    refreshSharedWorkspace,
    // Export the world-model events of the current session, when enabled.
    exportWorldModelEvents,
};

}  // namespace dovede
